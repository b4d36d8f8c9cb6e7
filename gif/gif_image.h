// The GIF codec's side of the image library's GIF reader (ReadGIFImage in image/readers.h, the
// file form of this): records that ReadGifFile or ReadGifToFirstPicture filled, drawn as an Image.
// The first picture is drawn on the logical screen (see gif_image.cpp for the rules); the result
// codes, the limits and the malloc'd buffer follow the image library's readers (image/readers.h).
// The records are left as they are: the caller destroys them.
#pragma once

#include <cstdint>

#include "gif/gif_records.h"
#include "image/image.h"
#include "image/readers.h"

int GifFileToImage(const GifFile* file, Image& image,
                   const ReadLimits& limits = IMAGE_READ_DEFAULT_LIMITS);
