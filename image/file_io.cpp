// ReadWholeFile (byte_reader.h): the whole file through the platform layer's file calls.
#include <algorithm>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/image.h"
#include "image/try_resize.h"
#include "platform/win32_files.h"

namespace {

// Reads the file into the buffer `reserve(size)` gives (size as reported at the open); `got` is
// what was read. The result code and reason as byte_reader.h says.
template <typename Reserve>
int ReadInto(const char* path, std::size_t maxBytes, Reserve reserve, std::size_t& got) {
    got = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SetImageFailureReason("cannot open the file");
        return IMAGE_CANNOT_OPEN;
    }
    int result = IMAGE_OK;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        SetImageFailureReason("cannot read the file's size");
        result = IMAGE_DECODE_FAILED;
    } else {
        const std::uint64_t size = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
        std::uint8_t* buffer = nullptr;
        if (size > maxBytes) {
            SetImageFailureReason("file of %llu bytes, larger than the %zu taken",
                                  static_cast<unsigned long long>(size), maxBytes);
            result = IMAGE_UNSUPPORTED;
        } else if ((buffer = reserve(static_cast<std::size_t>(size))) == nullptr && size > 0) {
            SetImageFailureReason("no memory for a file of %llu bytes",
                                  static_cast<unsigned long long>(size));
            result = IMAGE_DECODE_FAILED;
        } else {
            // The size taken when the file was opened bounds the read; a file that shrinks
            // meanwhile gives what it still has.
            while (got < size) {
                const DWORD want =
                    static_cast<DWORD>(std::min<std::uint64_t>(size - got, 1u << 30));
                DWORD n = 0;
                if (!ReadFile(file, buffer + got, want, &n, nullptr)) {
                    SetImageFailureReason("read error after %zu bytes", got);
                    result = IMAGE_DECODE_FAILED;
                    break;
                }
                if (n == 0) break;
                got += std::min<std::size_t>(n, want);
            }
        }
    }
    CloseHandle(file);
    return result;
}

}  // namespace

int ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    bytes.clear();
    std::size_t got = 0;
    const int result = ReadInto(
        path, maxBytes,
        [&bytes](std::size_t size) -> std::uint8_t* {
            return TryResize(bytes, size) ? bytes.data() : nullptr;
        },
        got);
    bytes.resize(result == IMAGE_OK ? got : 0);
    return result;
}

int ReadWholeFile(const char* path, FileBytes& bytes, std::size_t maxBytes) {
    bytes.data.reset();
    bytes.size = 0;
    std::size_t got = 0;
    const int result = ReadInto(
        path, maxBytes,
        [&bytes](std::size_t size) {
            bytes.data.reset(static_cast<std::uint8_t*>(std::malloc(size > 0 ? size : 1)));
            return bytes.data.get();
        },
        got);
    if (result != IMAGE_OK) bytes.data.reset();
    bytes.size = result == IMAGE_OK ? got : 0;
    return result;
}
