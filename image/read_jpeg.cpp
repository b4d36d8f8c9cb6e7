// ReadJPEG: JPEG files through libjpeg with its default settings (readers.h has the contract).
//
// libjpeg's standard error manager ends the process on a fatal error; here its error_exit is
// replaced by one that prints the library's message as the standard one does and jumps back, so
// a file libjpeg cannot decode gives IMAGE_DECODE_FAILED and the process goes on. Warnings keep
// the standard handling (the first is printed, the rest counted) and decoding goes on, but for
// one: when the data ends before the image does, libjpeg only warns and fills the rest in grey,
// and a damaged file would pass for a loaded one; that warning fails the read like an error.
// Every failure sets the library's failure reason (libjpeg's message, or the reader's own).
//
// As in read_png.cpp, the setjmp lives in DecodeInScope, whose locals are never used after a
// jump, and everything to release lives in the caller's JpegRead.
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>
#include <jerror.h>  // after jpeglib.h: the message codes

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/failure_reason.h"
#include "image/image_fields.h"
#include "image/readers.h"

namespace {

struct JumpingErrorManager {
    jpeg_error_mgr standard;  // first, so libjpeg's err pointer is also ours
    std::jmp_buf jump;
    void (*standardEmit)(j_common_ptr, int) = nullptr;  // the standard manager's emit_message
};

JumpingErrorManager& Errors(j_common_ptr cinfo) {
    return *reinterpret_cast<JumpingErrorManager*>(cinfo->err);
}

[[noreturn]] void PrintAndJump(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    SetImageFailureReason("%s", message);
    std::longjmp(Errors(cinfo).jump, 1);
}

// emit_message: the standard handling, except that the end-of-data warning (level -1) is printed
// and then ends the read.
void EmitOrJumpAtEnd(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        (*cinfo->err->output_message)(cinfo);
        SetImageFailureReason("JPEG data ends early");
        std::longjmp(Errors(cinfo).jump, 1);
    }
    Errors(cinfo).standardEmit(cinfo, level);
}

struct JpegRead {
    jpeg_decompress_struct cinfo;
    JumpingErrorManager errors;
    unsigned char* pixels = nullptr;  // malloc'd; handed to the caller on success
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t components = 0;
};

// The libjpeg calls from jpeg_create_decompress to jpeg_finish_decompress, inside the error
// recovery. A jump returns IMAGE_DECODE_FAILED; the caller destroys the decompressor. Kept out of
// line so that `r` stays an object of the caller's frame, which a jump leaves intact.
[[gnu::noinline]] int DecodeInScope(JpegRead& r, const std::uint8_t* data, std::size_t size,
                                    const ReadLimits& limits) {
    if (setjmp(r.errors.jump)) return IMAGE_DECODE_FAILED;

    jpeg_create_decompress(&r.cinfo);
    // Virtual arrays (progressive files keep every coefficient) beyond this fail cleanly rather
    // than exhaust memory; the coefficients of an image within the limits take at most about
    // twice its pixel bytes.
    r.cinfo.mem->max_memory_to_use =
        static_cast<long>(std::min<std::size_t>(limits.maxBytes, LONG_MAX / 3) * 3);
    jpeg_mem_src(&r.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&r.cinfo, TRUE);

    const JDIMENSION w = r.cinfo.image_width, h = r.cinfo.image_height;
    const int channels = r.cinfo.num_components;
    if (w == 0 || h == 0 || w > limits.maxSide || h > limits.maxSide || channels < 1 ||
        channels > 4 || std::size_t{w} * h > limits.maxBytes / static_cast<std::size_t>(channels)) {
        SetImageFailureReason("JPEG of %u x %u with %d components is beyond the reader's limits",
                              static_cast<unsigned>(w), static_cast<unsigned>(h), channels);
        return IMAGE_UNSUPPORTED;
    }
    jpeg_start_decompress(&r.cinfo);
    // With the default settings the output has the file's size and number of components.
    if (r.cinfo.output_width != w || r.cinfo.output_height != h ||
        r.cinfo.output_components != channels) {
        SetImageFailureReason("libjpeg delivers %d components where the file has %d",
                              r.cinfo.output_components, channels);
        return IMAGE_UNSUPPORTED;
    }
    const std::size_t rowBytes = std::size_t{w} * static_cast<std::size_t>(channels);
    r.pixels = static_cast<unsigned char*>(std::malloc(rowBytes * h));
    if (r.pixels == nullptr) {
        SetImageFailureReason("out of memory for the pixels");
        return IMAGE_DECODE_FAILED;
    }
    r.width = w;
    r.height = h;
    r.components = channels;

    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        JSAMPROW row = r.pixels + std::size_t{r.cinfo.output_scanline} * rowBytes;
        // The memory source never suspends; a call that delivers nothing would loop for ever.
        if (jpeg_read_scanlines(&r.cinfo, &row, 1) != 1) {
            SetImageFailureReason("libjpeg delivers no more rows");
            return IMAGE_DECODE_FAILED;
        }
    }
    jpeg_finish_decompress(&r.cinfo);
    return IMAGE_OK;
}

}  // namespace

int ReadJPEGBytes(const std::uint8_t* data, std::size_t size, Image& image,
                  const ReadLimits& limits) {
    if (data == nullptr || size == 0) {
        SetImageFailureReason("no JPEG data");
        return IMAGE_DECODE_FAILED;
    }
    JpegRead r;
    std::memset(&r.cinfo, 0, sizeof r.cinfo);
    r.cinfo.err = jpeg_std_error(&r.errors.standard);
    r.errors.standard.error_exit = PrintAndJump;
    r.errors.standardEmit = r.errors.standard.emit_message;
    r.errors.standard.emit_message = EmitOrJumpAtEnd;

    const int result = DecodeInScope(r, data, size, limits);
    jpeg_destroy_decompress(&r.cinfo);  // also after a failed create: it checks what exists
    if (result != IMAGE_OK) {
        std::free(r.pixels);
        return result;
    }
    image.pixels = r.pixels;
    image.width = r.width;
    image.height = r.height;
    image.components = r.components;
    image.format = IMAGE_PLAIN;
    return IMAGE_OK;
}

int ReadJPEGFile(const char* path, Image& image) {
    return ReadImageFile(path, image, ReadJPEGBytes);
}

int ReadJPEG(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             std::int32_t& components, std::uint32_t& format) {
    return OnImageFields(pixels, width, height, components, format,
                         [path](Image& image) { return ReadJPEGFile(path, image); });
}
