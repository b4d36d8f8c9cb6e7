// Sizing a std::vector inside the image library without letting an exception out.
//
// The library's functions report every failure by their result code, a failed allocation too:
// TryResize gives false (and sets the failure reason) where resize would throw std::bad_alloc, or
// std::length_error for a count past the vector's max_size.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

#include "image/failure_reason.h"

template <typename T>
bool TryResize(std::vector<T>& v, std::size_t count) noexcept {
    try {
        v.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    SetImageFailureReason("no memory for %zu elements of %zu bytes", count, sizeof(T));
    return false;
}
