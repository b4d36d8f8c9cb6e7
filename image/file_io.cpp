// ImageFileInput (file_input.h) and ReadWholeFile (byte_reader.h): files through the platform
// layer's file calls.
#include <algorithm>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/file_input.h"
#include "image/image.h"
#include "image/readers.h"
#include "image/try_resize.h"
#include "platform/win32_files.h"

// Reads whole files into memory for decoders that take bytes. ReadInto drives both ReadWholeFile
// forms: it opens the file, asks the caller's callback for a buffer of the reported size, then
// fills it with one Read. ReadImageFile adds a decoder on top. Open has to succeed before Read can
// deliver anything, since m_size stays 0 until then. The destructor closes the handle, also when
// Open failed after getting one.
ImageFileInput::~ImageFileInput() {
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
}

int ImageFileInput::Open(const char* path, std::size_t maxBytes) {
    m_file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        SetImageFailureReason("cannot open the file");
        return IMAGE_CANNOT_OPEN;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(m_file, &info)) {
        SetImageFailureReason("cannot read the file's size");
        return IMAGE_DECODE_FAILED;
    }
    // The size arrives as two 32-bit halves; a high half of 1 and a low half of 5 give 4294967301.
    // The limit is tested on the 64-bit value, before the cast to size_t could cut it.
    const std::uint64_t size = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    if (size > maxBytes) {
        SetImageFailureReason("file of %llu bytes, larger than the %zu taken",
                              static_cast<unsigned long long>(size), maxBytes);
        return IMAGE_UNSUPPORTED;
    }
    m_size = static_cast<std::size_t>(size);
    return IMAGE_OK;
}

bool ImageFileInput::Read(std::uint8_t* to, std::size_t n, std::size_t& got) {
    got = 0;
    // m_position never passes m_size, so the subtraction cannot wrap, and a read at the end asks
    // for 0 bytes and succeeds with got 0.
    n = std::min(n, m_size - m_position);
    while (got < n) {
        // ReadFile takes a 32-bit count, so large reads go in pieces of at most 1 GiB: 2.5 GiB
        // takes three calls.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - got, std::size_t{1} << 30));
        DWORD read = 0;
        if (!ReadFile(m_file, to + got, want, &read, nullptr)) {
            SetImageFailureReason("read error after %zu bytes", m_position + got);
            m_position += got;
            return false;
        }
        if (read == 0) break;  // the file has shrunk since it was opened
        got += std::min<std::size_t>(read, want);
    }
    m_position += got;
    return true;
}

namespace {

// Reads the file into the buffer `reserve(size)` gives (size as reported at the open); `got` is
// what was read. The result code and reason as byte_reader.h says.
template <typename Reserve>
int ReadInto(const char* path, std::size_t maxBytes, Reserve reserve, std::size_t& got) {
    got = 0;
    ImageFileInput file;
    if (const int opened = file.Open(path, maxBytes)) return opened;
    std::uint8_t* buffer = reserve(file.Size());
    // A null buffer is an error only for a non-empty file, because an empty vector may give a null
    // data().
    if (buffer == nullptr && file.Size() > 0) {
        SetImageFailureReason("no memory for a file of %zu bytes", file.Size());
        return IMAGE_DECODE_FAILED;
    }
    // A file that shrinks after the open gives what it still has.
    return file.Read(buffer, file.Size(), got) ? IMAGE_OK : IMAGE_DECODE_FAILED;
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
    // Cuts the vector to what was really read, or empties it after a failure so that no partial
    // data is left.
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
            // At least one byte is requested because malloc(0) may return null; an empty file thus
            // still gives a non-null pointer with size 0.
            bytes.data.reset(static_cast<std::uint8_t*>(std::malloc(size > 0 ? size : 1)));
            return bytes.data.get();
        },
        got);
    if (result != IMAGE_OK) bytes.data.reset();
    bytes.size = result == IMAGE_OK ? got : 0;
    return result;
}

int ReadImageFile(const char* path, Image& image, ImageBytesReader reader) {
    FileBytes bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    // The bytes last only until this function returns, so the reader must put what it keeps into
    // the image.
    return reader(bytes.data.get(), bytes.size, image, IMAGE_READ_DEFAULT_LIMITS);
}
