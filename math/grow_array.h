// GrowArray: a growable array of fixed-size records, stored by value.
//
// A new array has capacity 32 and count 0. Append stores at index count and returns that
// index; when the array is full the capacity doubles first. Nothing is ever removed; the
// storage is freed with the array. Used for the Renderer's registries (pointers) and the
// frame's quads (records).
#pragma once

#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable_v<T>, "GrowArray moves its records with realloc");

public:
    static constexpr int kInitialCapacity = 32;

    GrowArray() : m_data(static_cast<T*>(std::malloc(sizeof(T) * kInitialCapacity))) {
        m_capacity = m_data ? kInitialCapacity : 0;
    }
    ~GrowArray() { std::free(m_data); }
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;

    // The new record's index, or -1 when the storage cannot grow (the array is unchanged).
    int Append(const T& record) {
        if (m_count == m_capacity && !Grow()) return -1;
        std::memcpy(static_cast<void*>(m_data + m_count), &record, sizeof(T));
        return m_count++;
    }

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

private:
    bool Grow() {
        int capacity = m_capacity == 0 ? kInitialCapacity : m_capacity;
        if (m_capacity != 0) {
            if (capacity > INT_MAX / 2) return false;
            capacity *= 2;
        }
        void* grown = std::realloc(m_data, sizeof(T) * static_cast<std::size_t>(capacity));
        if (!grown) return false;
        m_data = static_cast<T*>(grown);
        m_capacity = capacity;
        return true;
    }

    int m_capacity = 0;
    int m_count = 0;
    T* m_data = nullptr;
};
