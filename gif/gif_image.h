// The GIF codec's side of the image library's GIF reader (ReadGIFImage in image/readers.h, the
// file form of this): records that ReadGifFile or ReadGifToFirstPicture filled, drawn as an Image.
// The first picture is drawn on the logical screen (see gif_image.cpp for the rules); the result
// codes and the malloc'd buffer follow the image library's readers (image/image.h). The records
// are left as they are: the caller destroys them.
#pragma once

#include <cstdint>

#include "gif/gif_records.h"

int GifFileToImage(const GifFile* file, unsigned char*& pixels, std::uint32_t& width,
                   std::uint32_t& height, std::int32_t& components, std::uint32_t& format);
