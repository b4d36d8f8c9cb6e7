// The checked implementation of the allocation table and the block check (app_alloc.h has the
// block layout). Words are stored in the machine's byte order.
#include <cstdlib>
#include <cstring>

#include "gif/app_alloc.h"
#include "gif/app_alloc_state.h"

namespace {

// Bytes from the user pointer to the end guard: n rounded down to a multiple of 4, plus 4.
std::size_t EndOffset(std::int32_t n) { return (static_cast<std::size_t>(n) & ~std::size_t{3}) + 4; }

// Copying the bytes avoids reading the caller's data through a pointer of another type.
std::uint32_t LoadWord(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

void StoreWord(unsigned char* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

// The value means something only once the start guard has been found intact, so callers run
// app_mem_check first or, as that function does, test the guard themselves.
std::int32_t SizeWord(const unsigned char* user) {
    std::int32_t n;
    std::memcpy(&n, user - 8, 4);
    return n;
}

// Writes the size word, the start guard, the fill bytes and the end guard around `user`.
void Frame(unsigned char* user, std::int32_t n) {
    std::memcpy(user - 8, &n, 4);
    StoreWord(user - 4, APP_MEM_START_GUARD);
    const std::size_t e = EndOffset(n);
    std::memset(user + n, APP_MEM_FILL_BYTE, e - static_cast<std::size_t>(n));
    StoreWord(user + e, APP_MEM_END_GUARD);
}

// The message is used as the format and must hold exactly one %ld, which takes the size.
[[noreturn]] void LogAndAbort(const char* message, long size) {
    app_mem_log(message, size);
    std::abort();
}

}  // namespace

void app_mem_check(const void* block, const char* context) {
    if (block == nullptr) return;
    const auto* user = static_cast<const unsigned char*>(block);
    // The start guard is tested first because the size beside it decides where the end guard is
    // looked for.
    const std::uint32_t s = LoadWord(user - 4);
    if (s == APP_MEM_FREED_MARKER || s != APP_MEM_START_GUARD) {
        app_mem_log("%s", context);
        app_mem_log(s == APP_MEM_FREED_MARKER ? "app_mem_check: block has already been freed.\n"
                                              : "app_mem_check: block start buffer is wrong.\n");
        app_mem_log(" Start buffer is 0x%.8lX\n", static_cast<unsigned long>(s));
        std::abort();
    }
    const std::int32_t n = SizeWord(user);
    // The range test has to precede the end guard read, since a corrupt size would send that read
    // far outside the block.
    if (n < 0 || n > APP_MEM_MAX_SIZE) {
        app_mem_log("%s", context);
        app_mem_log(n < 0 ? "app_mem_check: block size is negative (size is corrupt?).\n"
                          : "app_mem_check: block is too big (size is corrupt?).\n");
        app_mem_log(" Block length is %ld.\n", static_cast<long>(n));
        app_mem_log(" Start buffer is 0x%.8lX\n", static_cast<unsigned long>(s));
        std::abort();
    }
    // For n = 10, e is 12: fill bytes sit at 10 and 11 and the end guard at 12 to 15. For n = 8, e
    // is also 12, with four fill bytes.
    const std::size_t e = EndOffset(n);
    const std::uint32_t t = LoadWord(user + e);
    const char* verdict = nullptr;
    long badOffset = -1;
    // The start guard has already passed as live here, so a freed marker at the end contradicts
    // it.
    if (t == APP_MEM_FREED_END_MARKER) {
        verdict = "app_mem_check: block buffers disagree.\n";
    } else if (t != APP_MEM_END_GUARD) {
        verdict = "app_mem_check: end of block was overwritten.\n";
    } else {
        // Finds short overruns that stop before the end guard. With n = 10, a stray write to
        // user[10] is reported as offset 10, unless the byte written happens to be 0x55.
        for (std::size_t i = static_cast<std::size_t>(n); i < e; ++i) {
            if (user[i] != APP_MEM_FILL_BYTE) {
                badOffset = static_cast<long>(i);
                break;
            }
        }
        if (badOffset < 0) return;
    }
    // Only failures get this far; the caller's context goes first so the log shows which operation
    // found the damage.
    app_mem_log("%s", context);
    if (verdict != nullptr) {
        app_mem_log("%s", verdict);
    } else {
        app_mem_log("app_mem_check: end buffer corrupted at offset %d.\n",
                    static_cast<int>(badOffset));
    }
    app_mem_log(" Block length is %ld.\n", static_cast<long>(n));
    app_mem_log(" Start buffer is 0x%.8lX.\n", static_cast<unsigned long>(s));
    app_mem_log(" End buffer is 0x%.8lX.\n", static_cast<unsigned long>(t));
    std::abort();
}

std::int32_t app_mem_length(const void* block) {
    if (block == nullptr) return 0;
    app_mem_check(block, "app_mem_length: error with the pointer passed in\n");
    return SizeWord(static_cast<const unsigned char*>(block));
}

namespace app_mem {

void* CheckedAllocate(std::int32_t size) {
    // Counted before any check, so a log header written by this call includes it.
    Count(s_allocCalls);
    // Checking the latest block on every call reports an overrun soon after it happens, even if
    // that block is never passed in again.
    if (s_lastAllocated != nullptr) {
        app_mem_check(s_lastAllocated, "app_alloc: error when checking last allocated pointer\n");
    }
    if (size == 0) return nullptr;
    if (size < 0) LogAndAbort("app_alloc: requested size is negative (%ld)\n", size);
    if (size > APP_MEM_MAX_SIZE) LogAndAbort("app_alloc: requested size is too big (%ld)\n", size);
    AddBytes(size);
    // The 12 extra bytes are the size word and start guard before the user pointer and the end
    // guard after the fill. A request for 10 bytes takes 24 from the heap.
    auto* base = static_cast<unsigned char*>(std::malloc(EndOffset(size) + 12));
    if (base == nullptr) {
        app_mem_log("app_alloc: ran out of memory.\n");
        std::abort();
    }
    unsigned char* user = base + 8;
    Frame(user, size);
    // From here on the previous latest block is checked only when it is itself passed in.
    s_lastAllocated = user;
    return user;
}

void CheckedRelease(void* block) {
    Count(s_freeCalls);
    if (s_lastAllocated != nullptr) {
        app_mem_check(s_lastAllocated, "app_free: error when checking last allocated pointer\n");
    }
    if (block == nullptr) return;
    // The pointer must be dropped before the block is freed, or the next call would check memory
    // the heap has taken back.
    if (block == s_lastAllocated) {
        s_lastAllocated = nullptr;  // checked just above
    } else {
        app_mem_check(block, "app_free: error with pointer passed in\n");
    }
    auto* user = static_cast<unsigned char*>(block);
    const std::int32_t n = SizeWord(user);
    const std::size_t e = EndOffset(n);
    StoreWord(user - 4, APP_MEM_FREED_MARKER);
    StoreWord(user + e, APP_MEM_FREED_END_MARKER);
    AddBytes(-static_cast<std::int64_t>(n));
    // Covers the data and the old fill bytes but stops at e, so the size word and both freed
    // markers stay as written.
    std::memset(user, APP_MEM_FILL_BYTE, e);
    std::free(user - 8);
}

void* CheckedReallocate(void* block, std::int32_t size) {
    Count(s_reallocCalls);
    if (s_lastAllocated != nullptr) {
        app_mem_check(s_lastAllocated,
                      "app_realloc: error when checking last allocated pointer\n");
    }
    // This path counts as a reallocation and as an allocation; the size 0 path below likewise also
    // counts as a release.
    if (block == nullptr) return CheckedAllocate(size);
    if (size == 0) {
        CheckedRelease(block);
        return nullptr;
    }
    if (size < 0) LogAndAbort("app_realloc: requested size is negative (%ld)\n", size);
    if (size > APP_MEM_MAX_SIZE) {
        LogAndAbort("app_realloc: requested size is too big (%ld)\n", size);
    }
    app_mem_check(block, "app_realloc: error with pointer passed in\n");
    auto* user = static_cast<unsigned char*>(block);
    // The old size must be read before Frame overwrites it. Growing from 100 to 300 adds 200, and
    // shrinking back subtracts 200.
    AddBytes(static_cast<std::int64_t>(size) - SizeWord(user));
    // realloc needs the address malloc gave, 8 bytes before the user pointer. The data moves along
    // with its header and so starts at base + 8 again.
    auto* base = static_cast<unsigned char*>(std::realloc(user - 8, EndOffset(size) + 12));
    if (base == nullptr) {
        app_mem_log("app_realloc: ran out of memory.\n");
        std::abort();
    }
    user = base + 8;
    // Puts the guard at the new end. After growing from 10 to 20 bytes, the old fill and guard
    // remain as data at offsets 10 to 15, so the added part is not cleared.
    Frame(user, size);
    // Needed even when the resized block was already the latest, because realloc may have moved it
    // and the old address would be stale.
    s_lastAllocated = user;
    return user;
}

}  // namespace app_mem
