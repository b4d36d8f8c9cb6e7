// WriteFramebufferPNG and ReadPictureText (frame_capture.h): glReadPixels into rows from the
// bottom, which WritePNG turns over; the text through the image library's PNG coding.
#include "gl/frame_capture.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/image.h"
#include "image/write_png.h"

namespace {

// Why a write failed, in words: the system's reason when it gave one.
std::string WriteFailure(int result, int savedErrno) {
    if (savedErrno != 0) return std::strerror(savedErrno);
    switch (result) {
        case IMAGE_CANNOT_OPEN: return "the file cannot be created";
        case IMAGE_BAD_ARGUMENT: return "the picture is empty";
        default: return "the PNG encoder failed";
    }
}

}  // namespace

std::string WriteFramebufferPNG(const char* path, int x, int y, int width, int height,
                                const PictureText* text) {
    if (width <= 0 || height <= 0) return WriteFailure(IMAGE_BAD_ARGUMENT, 0);
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    errno = 0;
    const int result = WritePNG(path, pixels.data(), w, h, 3, /*bottomUp=*/true, text);
    const int savedErrno = errno;
    return result == IMAGE_OK ? std::string() : WriteFailure(result, savedErrno);
}

std::string ReadPictureText(const char* path, PictureText& text) {
    errno = 0;
    const int result = ReadPNGText(path, text);
    if (result == IMAGE_OK) return std::string();
    if (result == IMAGE_CANNOT_OPEN) return std::strerror(errno);
    if (result == IMAGE_UNSUPPORTED) return "it is not a PNG file";
    return "its PNG header or text cannot be read";
}
