// A file opened for reading through the platform layer's file calls, for a reader that takes its
// header first and then reads the image data straight into the buffer it delivers (no copy of the
// whole file in between). ReadWholeFile (byte_reader.h) is built on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/byte_reader.h"
#include "platform/win32_files.h"

class ImageFileInput {
public:
    ImageFileInput() = default;
    ImageFileInput(const ImageFileInput&) = delete;
    ImageFileInput& operator=(const ImageFileInput&) = delete;
    ~ImageFileInput();

    // IMAGE_OK; IMAGE_CANNOT_OPEN when the file cannot be opened or is not a regular file;
    // IMAGE_UNSUPPORTED when it is larger than maxBytes; IMAGE_DECODE_FAILED when its size cannot
    // be read. Each failure sets its reason (failure_reason.h).
    int Open(const char* path, std::size_t maxBytes = IMAGE_READ_MAX_FILE_BYTES);

    // The size reported when the file was opened: it bounds every read.
    std::size_t Size() const { return m_size; }

    // Reads up to `n` bytes from where the last read ended into `to`; `got` says how many came
    // (fewer at the end of the file, or when it has shrunk since it was opened). False, with a
    // reason, on a read error.
    bool Read(std::uint8_t* to, std::size_t n, std::size_t& got);

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};
