// A bounded cursor over bytes in memory, and the whole-file read that feeds it.
//
// Every reader of the image library reads through ByteReader: Take(n) hands out the next n bytes
// or null when fewer than n remain, and once it has failed it fails for good (`truncated` stays
// set), so a reader may take several fields and check once. It compares n with the bytes left,
// never a pointer past the end.
//
// ReadWholeFile reads a file into memory, sized by what the file really holds (its size at the
// time of the read, never a size taken from the file's own headers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// The largest file ReadWholeFile takes (bytes); larger files give IMAGE_UNSUPPORTED.
constexpr std::size_t IMAGE_READ_MAX_FILE_BYTES = std::size_t{1} << 30;

struct ByteReader {
    const std::uint8_t* p;   // next unread byte
    std::size_t left;        // bytes from p to the end
    bool truncated = false;  // a Take failed; every later Take fails too

    ByteReader(const std::uint8_t* data, std::size_t size) : p(data), left(size) {}

    // The next n bytes, or null if fewer than n remain (and from then on).
    const std::uint8_t* Take(std::size_t n) {
        if (truncated || n > left) {
            truncated = true;
            return nullptr;
        }
        const std::uint8_t* r = p;
        p += n;
        left -= n;
        return r;
    }
};

// Little-endian 32-bit word at b (four readable bytes).
inline std::uint32_t LoadU32LE(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

// Reads the whole file at `path` into `bytes` through the platform layer's file calls
// (platform/win32_files.h: '\' separates directories, only regular files open). IMAGE_OK;
// IMAGE_CANNOT_OPEN when it cannot be opened or is not a regular file; IMAGE_UNSUPPORTED when it
// is larger than maxBytes; IMAGE_DECODE_FAILED on a read error. The size reported at the open
// bounds the read: if the file shrinks meanwhile, `bytes` holds what was read.
int ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes,
                  std::size_t maxBytes = IMAGE_READ_MAX_FILE_BYTES);

// The same into a malloc'd buffer that is not zero-filled first (a vector's is), for readers
// that hand the bytes straight to a decoder.
struct FileBytes {
    std::unique_ptr<std::uint8_t, decltype(&std::free)> data{nullptr, &std::free};
    std::size_t size = 0;
};
int ReadWholeFile(const char* path, FileBytes& bytes,
                  std::size_t maxBytes = IMAGE_READ_MAX_FILE_BYTES);
