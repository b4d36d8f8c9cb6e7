// OpenImageFile and ReadWholeFile (see file_io.h and byte_reader.h).
#include "image/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "image/byte_reader.h"
#include "image/image.h"

std::FILE* OpenImageFile(const char* path) {
    if (path == nullptr) return nullptr;
    std::string local(path);
    for (char& c : local) {
        if (c == '\\') c = '/';
    }
    // Opened without blocking, so that a FIFO without a writer cannot hang the read: anything
    // but a regular file is refused before a byte is read.
    const int fd = open(local.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

int ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    bytes.clear();
    std::FILE* file = OpenImageFile(path);
    if (file == nullptr) return IMAGE_CANNOT_OPEN;
    int result = IMAGE_OK;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0) {
        result = IMAGE_DECODE_FAILED;
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result = IMAGE_UNSUPPORTED;
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
        if (std::ferror(file)) result = IMAGE_DECODE_FAILED;
        bytes.resize(got);  // a file that shrank meanwhile: keep only what was read
    }
    std::fclose(file);
    if (result != IMAGE_OK) bytes.clear();
    return result;
}
