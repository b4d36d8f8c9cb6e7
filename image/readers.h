// The image readers that LoadImageFile chooses from, and their in-memory forms.
//
// Each file reader has the ImageReader signature of image.h: a path (Windows-style; '\' is a
// directory separator, see platform/win32_files.h) and the five Image fields by reference. On
// success all five fields are written and `pixels` is a new malloc'd buffer the caller frees; on
// failure `pixels` is left as passed or set to null (never a buffer the caller must free) and the
// other fields may have been overwritten. Results are the IMAGE_* codes.
//
// The readers are built over bytes in memory (the ...Bytes forms, which the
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

// TGA, PCX and BMP (read_tga.cpp, read_pcx.cpp, read_bmp.cpp, whose top comments list the
// variants each reads): 8-bit channels, rows from the top, format 0; components 3, or 4 where the
// source has alpha (16- and 32-bit TGA and BMP, 32-bit colour-mapped TGA, 4-plane PCX). A TGA is
// always taken as stored bottom-up (its origin bit is ignored). Signatures are not checked.
// IMAGE_UNSUPPORTED for a variant the format does not define or the reader does not take (a bit
// depth, image type, header size or compression), or an image beyond the limits; IMAGE_DECODE_
// FAILED for a file cut short (headers, colour map or palette, uncompressed pixels), a side of 0
// or a header that contradicts itself. Run-length data that end before the image is full leave
// the rest black; runs past its end are cut. Each failure sets ImageFailureReason().
int ReadTGA(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadTGABytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);
int ReadPCX(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadPCXBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);
int ReadBMP(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format);
int ReadBMPBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);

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

// DDS (the header and its pixel formats are in dds_format.h):
// - DXT1, DXT3, DXT5 (FourCC or DX10 BC1/BC2/BC3 in any form): the S3TC blocks unchanged (nothing
//   decoded); components 3 for DXT1, 4 otherwise; format IMAGE_DXT1/3/5;
// - pixels laid out by masks (8, 16, 24 or 32 bits, contiguous masks: RGB, luminance, alpha, with
//   or without alpha, and the DX10 formats R8G8B8A8, B8G8R8A8, B8G8R8X8, B5G6R5, B5G5R5A1,
//   B4G4R4A4, R8G8, R8, A8): plain, 1 component for grey, 3 for colour, 4 with alpha (grey with
//   alpha and alpha alone too; alpha alone has black colour);
// - BC4 (ATI1, BC4U, DX10 BC4_UNORM) decoded to grey, BC5 (ATI2, BC5U, DX10 BC5_UNORM) to red and
//   green with blue 0.
// width and height of level 0. IMAGE_HAS_MIPMAPS when the header's mipmap count is above 1 and the
// file holds the whole chain down to 1 x 1; a chain the file holds only in part gives the levels
// it holds whole (no more than it declares), marked with their count (image.h). A cube map with the
// old header gives its first face (and that face's chain). The buffer holds exactly those levels
// (as image.h lays them out); every byte of it comes from the file.
// IMAGE_UNSUPPORTED for a signature other than "DDS ", any other pixel format, volumes, 1D
// textures, arrays and DX10 cube maps (width, height and components 3 for a FourCC of "DXT1",
// else 4, have been written by then; format and pixels not); IMAGE_DECODE_FAILED for a header cut
// short, a side of 0 or a file that does not hold level 0 whole. Every refusal sets its reason
// (failure_reason.h).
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
