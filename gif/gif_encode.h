// The LZW encoder of a picture's image data (private to the writer).
//
// It writes the minimum code size byte, a clear code, the codes of the pixels fed to it and the
// end code, low bits first, in sub-blocks of 255 bytes (the last one shorter) and the zero-length
// terminator. Codes start m + 1 bits wide and widen up to 12 bits; when the table is full
// (code 4094 assigned) it sends a clear code and starts again, so a reader never meets a full
// table.
#pragma once

#include <cstdint>
#include <cstdio>

struct GifEncoder;

// Starts the image data with minimum code size max(2, min_code_size) (at most 8).
GifEncoder* StartGifEncoder(std::FILE* out, int min_code_size);
// Feeds `n` pixels (each below 2^minimum code size); strings carry on across calls.
void FeedGifEncoder(GifEncoder* encoder, const std::uint8_t* pixels, std::int32_t n);
// Ends the data (end code, the last bits, the terminator) and releases the encoder.
void FinishGifEncoder(GifEncoder* encoder);
