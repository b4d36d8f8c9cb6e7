// ReadWholeFile (byte_reader.h): the whole file through the platform layer's file calls.
#include <algorithm>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/image.h"
#include "platform/win32_files.h"

int ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    bytes.clear();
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
        if (size > maxBytes) {
            SetImageFailureReason("file of %llu bytes, larger than the %zu taken",
                                  static_cast<unsigned long long>(size), maxBytes);
            result = IMAGE_UNSUPPORTED;
        } else {
            // The size taken when the file was opened bounds the read; a file that shrinks
            // meanwhile gives what it still has.
            bytes.resize(static_cast<std::size_t>(size));
            std::size_t got = 0;
            while (got < bytes.size()) {
                const DWORD want =
                    static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
                DWORD n = 0;
                if (!ReadFile(file, bytes.data() + got, want, &n, nullptr)) {
                    SetImageFailureReason("read error after %zu bytes", got);
                    result = IMAGE_DECODE_FAILED;
                    break;
                }
                if (n == 0) break;
                got += std::min<std::size_t>(n, want);
            }
            bytes.resize(got);
        }
    }
    CloseHandle(file);
    if (result != IMAGE_OK) bytes.clear();
    return result;
}
