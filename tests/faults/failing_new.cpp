/*
 * Replaces the program's global new and delete operators, so that a test can make one chosen
 * allocation throw. The new forms share one countdown, set before the code under test runs and
 * switched off after it; the nothrow forms turn the exception into a null result. The delete forms
 * go straight to free.
 */
#include "tests/faults/failing_new.h"

#include <cstdlib>
#include <new>

namespace {

long s_failAt = -1;  // the countdown to the failing allocation, -1 for none
bool s_failed = false;

void* Allocate(std::size_t n) {
    // Set to 2, it lets two allocations pass (2 to 1, 1 to 0); the third throws and leaves -1, so
    // later ones succeed.
    if (s_failAt >= 0 && s_failAt-- == 0) {
        s_failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like an exhausted heap here.
    void* p = std::malloc(n > 0 ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace failingnew {

void FailAt(long n) {
    s_failAt = n;
    s_failed = false;
}

bool Stop() {
    s_failAt = -1;
    return s_failed;
}

}  // namespace failingnew

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
