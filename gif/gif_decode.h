// The LZW decoder of a picture's image data (private to the reader).
//
// The data is a minimum code size byte m and sub-blocks; codes are read low bits first, m + 1
// bits wide after a clear code and one bit wider each time the table reaches the width's limit,
// up to 12 bits. Rows are decoded one at a time; a row that meets a code it cannot use (undefined,
// or a chain that does not end) is abandoned: the rest of it stays 0, and the pixels waiting from
// the row before and the last code are as they were when the row began. Once code 4095 has been
// defined, codes stay 12 bits wide and define nothing until a clear code (a "deferred clear").
// A minimum code size above 11 cannot be decoded: every row is abandoned at once.
#pragma once

#include <cstdint>
#include <cstdio>

struct GifDecoder;

// A decoder for image data that begins with the minimum code size `min_code_size`.
GifDecoder* CreateGifDecoder(int min_code_size);
void DestroyGifDecoder(GifDecoder* decoder);

// Decodes the next row of `n` pixels into `line` (which holds zeros). The rows already decoded
// must stay where they are, unchanged, until the picture's last row: strings are copied from
// them.
void DecodeGifRow(GifDecoder* decoder, std::FILE* in, std::uint8_t* line, std::int32_t n);

// True once the data has ended and nothing is left that could give a pixel other than 0: every
// later row would stay zeros.
bool GifDecoderExhausted(const GifDecoder* decoder);

// Reads what is left of the image data, up to and including its zero-length terminator.
void SkipGifImageData(GifDecoder* decoder, std::FILE* in);
