// The image readers that LoadImageFile chooses from, and their in-memory forms.
//
// Each file reader has the ImageReader signature of image.h: a path (Windows-style; '\' is a
// directory separator, see file_io.h) and the five Image fields by reference. On success all five
// fields are written and `pixels` is a new malloc'd buffer the caller frees; on failure `pixels`
// is left as passed or set to null (never a buffer the caller must free) and the other fields may
// have been overwritten. Results are the IMAGE_* codes.
//
// The PNG, JPEG and DDS readers are built over bytes in memory (the ...Bytes forms, which the
// fuzz targets call); the file forms read the whole file and hand its bytes on. Every read is
// bounded by the bytes given, and every size is checked against ReadLimits before anything is
// allocated: an image larger than the limits gives IMAGE_UNSUPPORTED.
//
// Nothing here keeps state between calls; the readers may run on several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/image.h"

// The largest image a reader accepts.
struct ReadLimits {
    std::uint32_t maxSide;  // width and height, pixels
    std::size_t maxBytes;   // bytes of the delivered buffer (pixels, or blocks of the chain)
};
constexpr ReadLimits IMAGE_READ_DEFAULT_LIMITS{16384, std::size_t{256} << 20};

// Waiting for their readers: these answer IMAGE_UNSUPPORTED for now (unsupported_readers.cpp).
int ReadTGA(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadPCX(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadBMP(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);

// PNG through libpng: every colour type and depth as 8-bit RGB (3) or RGBA (4), format 0.
// Palette, low depths and tRNS are expanded, grey becomes RGB, 16-bit samples keep their high
// byte; a bKGD colour is composited under the image (which then has 3 components), and a gAMA
// chunk is corrected for a display gamma of 2.2. IMAGE_UNSUPPORTED when the first 8 bytes are not
// the PNG signature (or there are fewer); IMAGE_DECODE_FAILED for anything libpng reports
// (corrupt or truncated data, bad CRCs). libpng's own messages go to stderr, and a failure's
// reason (failure_reason.h) is libpng's message ("PNG data ends early" for a cut file).
int ReadPNG(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadPNGBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);

// JPEG through libjpeg with its default settings: components is the file's number of colour
// components (1 grey, 3 RGB, 4 the file's CMYK as stored), format 0. Damage libjpeg can step
// over (a warning, such as corrupt entropy data) still gives IMAGE_OK; data that ends before the
// image does (a cut file, whose rest libjpeg would fill in) gives IMAGE_DECODE_FAILED, as does a
// fatal libjpeg error, with everything released (the process goes on). libjpeg's messages go to
// stderr; a failure's reason (failure_reason.h) is libjpeg's message or "JPEG data ends early".
int ReadJPEG(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
             std::int32_t& components, std::uint32_t& format);
int ReadJPEGBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                  std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                  std::uint32_t& format, const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);

// DDS: the S3TC blocks of a DXT1, DXT3 or DXT5 file, unchanged (nothing is decoded). width and
// height of level 0; components 3 for DXT1, 4 otherwise; format IMAGE_DXT1/3/5, plus
// IMAGE_HAS_MIPMAPS when the header's mipmap count is above 1 and the file holds the whole chain
// down to 1 x 1 (the first face's chain, for a cube map). The buffer holds exactly the bytes of
// that level or chain (as image.h lays them out), all read from the file:
// - a file that does not hold level 0 whole is refused (IMAGE_DECODE_FAILED);
// - a file that declares a chain but does not hold all of it gives level 0 alone, without
//   IMAGE_HAS_MIPMAPS.
// IMAGE_UNSUPPORTED for a signature other than "DDS " and a FourCC other than the three (width,
// height and components have been written by then, format and pixels not); IMAGE_DECODE_FAILED
// for a header cut short or a side of 0.
int ReadDDS(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadDDSBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);

// GIF through the GIF codec (gif/gif_image.cpp, where the details are): the first picture drawn
// on the logical screen, RGB (3) or, with a transparent index or a picture smaller than the
// screen, RGBA (4); format 0. IMAGE_CANNOT_OPEN for a file that cannot be opened;
// IMAGE_UNSUPPORTED for another signature, no picture, an empty screen or one beyond the limits.
int ReadGIFImage(const char* path, unsigned char*& pixels, std::uint32_t& width,
                 std::uint32_t& height, std::int32_t& components, std::uint32_t& format);
