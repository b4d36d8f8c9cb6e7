// The allocator the GIF codec takes all of its memory from: a table of three functions
// (allocate, reallocate, release) with two implementations behind it.
//
// - Plain (installed at start): the heap. A size of 0 or less asks for nothing (null); running out
//   of memory writes "app_alloc: ran out of memory." (or app_realloc's) to the error log and ends
//   the process with status 1.
// - Checked (app_mem_set_checked(1)): every block carries its size, a start guard, fill bytes and
//   an end guard; every call checks the block passed in and the last block allocated, and any
//   inconsistency, bad size or lack of memory is written to the error log before abort().
//
// A checked block, with n the size asked for and e = (n rounded down to a multiple of 4) + 4:
//   user - 8: n (int32)        user - 4: 0x5AFEC0DE (0xDEADD0D0 once freed)
//   user + 0 .. n - 1: data    user + n .. e - 1: fill bytes 0x55 (one to four of them)
//   user + e: 0xC0CAC01A (0xBADD15C0 once freed); the heap is asked for e + 12 bytes.
//
// The error log is "apperror.txt" in the working directory, appended to; the first message of a
// process comes after a header with the time and the three call counters of the checked
// implementation. Sizes are signed 32-bit; the checked implementation takes at most
// APP_MEM_MAX_SIZE bytes. One thread only: the table, counters and records are plain globals.
// Switch implementations only while no block is live.
#pragma once

#include <cstdint>

constexpr std::int32_t APP_MEM_MAX_SIZE = 0x8000000;  // the largest checked block (128 MiB)

constexpr std::uint32_t APP_MEM_START_GUARD = 0x5AFEC0DEu;
constexpr std::uint32_t APP_MEM_FREED_MARKER = 0xDEADD0D0u;
constexpr std::uint32_t APP_MEM_END_GUARD = 0xC0CAC01Au;
constexpr std::uint32_t APP_MEM_FREED_END_MARKER = 0xBADD15C0u;
constexpr unsigned char APP_MEM_FILL_BYTE = 0x55;

// The table the allocation functions call through; it starts with the plain implementation.
struct AppAllocTable {
    void* (*allocate)(std::int32_t size);
    void* (*reallocate)(void* block, std::int32_t size);
    void (*release)(void* block);
};
extern AppAllocTable app_alloc_table;

void* app_alloc(std::int32_t size);
// As app_alloc, with the first `size` bytes set to 0.
void* app_alloc_zeroed(std::int32_t size);
void* app_realloc(void* block, std::int32_t size);
void app_free(void* block);

// Non-zero installs the checked implementation, zero the plain one; returns `flag`.
int app_mem_set_checked(int flag);

// Checks one checked block and returns only if it is sound; otherwise logs `context` and the
// diagnosis and aborts. A null pointer passes.
void app_mem_check(const void* block, const char* context);

// The size of a checked block (0 for null), after checking it.
std::int32_t app_mem_length(const void* block);

// Bytes counted so far: every allocation adds its size; the checked implementation also takes
// reallocations and releases into account. Wraps around rather than overflowing.
std::int32_t app_mem_bytes();

// Writes one printf-style message, indented by two blanks, to the error log (after the header,
// the first time in the process). A log that cannot be opened drops the message.
void app_mem_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
