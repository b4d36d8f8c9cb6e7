// The allocator's process-wide state, shared by its implementation files (app_alloc.h).
#pragma once

#include <cstdint>

namespace app_mem {

extern std::int32_t s_bytes;           // app_mem_bytes()
extern std::int32_t s_allocCalls;      // calls of the checked allocate
extern std::int32_t s_reallocCalls;    // calls of the checked reallocate
extern std::int32_t s_freeCalls;       // calls of the checked release
extern void* s_lastAllocated;          // the checked implementation's latest block, or null

// Adds `delta` to the byte count, wrapping around instead of overflowing.
inline void AddBytes(std::int64_t delta) {
    s_bytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(s_bytes) +
                                        static_cast<std::uint32_t>(delta));
}
inline void Count(std::int32_t& counter) {
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

void* CheckedAllocate(std::int32_t size);
void* CheckedReallocate(void* block, std::int32_t size);
void CheckedRelease(void* block);

}  // namespace app_mem
