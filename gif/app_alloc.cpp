// The allocation table, the functions that call through it, and the plain implementation.
#include "gif/app_alloc.h"

#include <cstdlib>
#include <cstring>

#include "gif/app_alloc_state.h"

namespace app_mem {

// Both implementations add to the byte count, while the three counters and the last-block pointer
// change only in the checked functions.
std::int32_t s_bytes = 0;
std::int32_t s_allocCalls = 0;
std::int32_t s_reallocCalls = 0;
std::int32_t s_freeCalls = 0;
void* s_lastAllocated = nullptr;

namespace {

void* PlainAllocate(std::int32_t size) {
    if (size <= 0) return nullptr;
    void* block = std::malloc(static_cast<std::size_t>(size));
    if (block == nullptr) {
        app_mem_log("app_alloc: ran out of memory.\n");
        std::exit(1);
    }
    // A plain block has no size word, so resizing and releasing cannot correct this count:
    // allocating 100 bytes, growing them to 300 and freeing them leaves it 100 higher.
    AddBytes(size);
    return block;
}

void* PlainReallocate(void* block, std::int32_t size) {
    // Handled before the heap call because realloc with size 0 differs between C libraries, and a
    // negative size would turn into a huge unsigned one.
    if (size <= 0) {
        std::free(block);
        return nullptr;
    }
    // Goes through PlainAllocate so that the new block is counted.
    if (block == nullptr) return PlainAllocate(size);
    void* resized = std::realloc(block, static_cast<std::size_t>(size));
    if (resized == nullptr) {
        app_mem_log("app_realloc: ran out of memory.\n");
        std::exit(1);
    }
    return resized;
}

void PlainRelease(void* block) { std::free(block); }

}  // namespace
}  // namespace app_mem

// Set from constant addresses, so the table is ready before constructors of globals in other files
// run.
AppAllocTable app_alloc_table = {app_mem::PlainAllocate, app_mem::PlainReallocate,
                                 app_mem::PlainRelease};

namespace {
const AppAllocTable s_plainTable = {app_mem::PlainAllocate, app_mem::PlainReallocate,
                                    app_mem::PlainRelease};
const AppAllocTable s_checkedTable = {app_mem::CheckedAllocate, app_mem::CheckedReallocate,
                                      app_mem::CheckedRelease};
}  // namespace

void* app_alloc(std::int32_t size) { return app_alloc_table.allocate(size); }

void* app_alloc_zeroed(std::int32_t size) {
    void* block = app_alloc_table.allocate(size);
    // A non-null block means size was positive, so the cast cannot produce a huge length.
    if (block != nullptr) std::memset(block, 0, static_cast<std::size_t>(size));
    return block;
}

void* app_realloc(void* block, std::int32_t size) {
    return app_alloc_table.reallocate(block, size);
}

void app_free(void* block) { app_alloc_table.release(block); }

int app_mem_set_checked(int flag) {
    // Blocks are not converted: the checked functions would look for a size word and guard in
    // front of a plain block, and the plain ones would hand free an address 8 bytes into a checked
    // block.
    app_alloc_table = flag != 0 ? s_checkedTable : s_plainTable;
    return flag;
}

std::int32_t app_mem_bytes() { return app_mem::s_bytes; }
