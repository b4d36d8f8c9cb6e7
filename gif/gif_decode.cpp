// The LZW decoder (gif_decode.h).
#include "gif/gif_decode.h"

#include "gif/app_alloc.h"
#include "gif/gif_input.h"

namespace {

constexpr std::int32_t GIF_NO_CODE = 4098;  // an undefined prefix entry, or no last code
constexpr std::int32_t GIF_MAX_CODE = 4095;
constexpr int GIF_MAX_BITS = 12;
constexpr int GIF_MAX_MIN_CODE_SIZE = 11;  // clear code 2048: its first codes are 12 bits wide

}  // namespace

struct GifDecoder {
    std::int32_t min_code_size;
    std::int32_t clear_code, end_code;
    std::int32_t running_code;  // codes read since the last clear, from clear + 2
    std::int32_t running_bits;  // code width
    std::int32_t code_limit;    // 2^running_bits
    std::int32_t last_code;
    std::int32_t stack_count;
    std::int32_t bit_count;
    std::uint32_t bit_buffer;
    std::int32_t end_of_data;   // a zero-length sub-block was met
    std::int32_t unusable;      // the minimum code size is out of range
    std::int32_t buffer_position, buffer_length;
    std::uint8_t buffer[256];
    std::uint8_t stack[4096];
    std::uint8_t suffix[4096];
    std::uint32_t prefix[4096];
};

namespace {

void ResetTable(GifDecoder* d) {
    for (std::uint32_t& entry : d->prefix) entry = GIF_NO_CODE;
}

// The next byte of the data, 0 once it has ended.
inline std::uint32_t NextByte(GifDecoder* d, std::FILE* in) {
    if (d->end_of_data) return 0;
    if (d->buffer_position < d->buffer_length) return d->buffer[d->buffer_position++];
    const int length = GifGetByte(in);
    if (length == 0) {
        d->end_of_data = 1;
        d->buffer_length = 0;
        return 0;
    }
    GifGetBytes(in, d->buffer, length);
    d->buffer_length = length;
    d->buffer_position = 1;
    return d->buffer[0];
}

inline std::int32_t ReadCode(GifDecoder* d, std::FILE* in) {
    while (d->bit_count < d->running_bits) {
        d->bit_buffer |= NextByte(d, in) << d->bit_count;
        d->bit_count += 8;
    }
    const auto code = static_cast<std::int32_t>(d->bit_buffer & ((1u << d->running_bits) - 1));
    d->bit_buffer >>= d->running_bits;
    d->bit_count -= d->running_bits;
    // Past 4097 the count no longer matters; holding it there keeps it from overflowing.
    if (d->running_code <= GIF_MAX_CODE + 2) ++d->running_code;
    if (d->running_code > d->code_limit && d->running_bits < GIF_MAX_BITS) {
        d->code_limit <<= 1;
        ++d->running_bits;
    }
    return code;
}

// The first pixel of code x: the root its prefix chain ends in.
std::uint32_t FirstPixel(const GifDecoder* d, std::uint32_t x) {
    const auto clear = static_cast<std::uint32_t>(d->clear_code);
    for (int steps = 0; x > clear && x <= GIF_MAX_CODE && steps < 4096; ++steps) x = d->prefix[x];
    return x;
}

}  // namespace

GifDecoder* CreateGifDecoder(int min_code_size) {
    auto* d = static_cast<GifDecoder*>(app_alloc_zeroed(sizeof(GifDecoder)));
    d->min_code_size = min_code_size;
    d->last_code = GIF_NO_CODE;
    ResetTable(d);
    if (min_code_size < 0 || min_code_size > GIF_MAX_MIN_CODE_SIZE) {
        d->unusable = 1;
        return d;
    }
    d->clear_code = 1 << min_code_size;
    d->end_code = d->clear_code + 1;
    d->running_code = d->clear_code + 2;
    d->running_bits = min_code_size + 1;
    d->code_limit = 1 << d->running_bits;
    return d;
}

void DestroyGifDecoder(GifDecoder* decoder) { app_free(decoder); }

void DecodeGifRow(GifDecoder* d, std::FILE* in, std::uint8_t* line, std::int32_t n) {
    if (d->unusable) return;
    const std::int32_t clear = d->clear_code;
    const auto uclear = static_cast<std::uint32_t>(clear);
    std::uint8_t* const stack = d->stack;
    std::int32_t last = d->last_code;
    std::int32_t count = d->stack_count;  // written back only when the row is complete
    std::int32_t i = 0;
    while (count > 0 && i < n) line[i++] = stack[--count];
    while (i < n) {
        const std::int32_t code = ReadCode(d, in);
        if (code == d->end_code) {
            if (i == n - 1) break;  // complete; its last pixel stays 0
            return;
        }
        if (code == clear) {
            ResetTable(d);
            d->running_code = d->end_code + 1;
            d->running_bits = d->min_code_size + 1;
            d->code_limit = 1 << d->running_bits;
            last = GIF_NO_CODE;
            continue;
        }
        std::uint32_t root;  // the first pixel of this code's string
        if (code < clear) {
            line[i++] = static_cast<std::uint8_t>(code);
            root = static_cast<std::uint32_t>(code);
        } else {
            if (code > GIF_MAX_CODE) return;
            std::uint32_t t = static_cast<std::uint32_t>(code);
            if (d->prefix[code] == GIF_NO_CODE) {
                // Only the code being defined right now may be undefined: the last string and
                // its own first pixel.
                if (code != d->running_code - 2 || last == GIF_NO_CODE) return;
                const std::uint32_t first = FirstPixel(d, static_cast<std::uint32_t>(last));
                stack[count++] = static_cast<std::uint8_t>(first);
                d->suffix[code] = static_cast<std::uint8_t>(first);
                t = static_cast<std::uint32_t>(last);
            }
            // At most 4094 steps, so that the stack (empty before this code) cannot overflow.
            int steps = 0;
            while (t > uclear && t <= GIF_MAX_CODE) {
                if (steps == 4094) return;
                stack[count++] = d->suffix[t];
                t = d->prefix[t];
                ++steps;
            }
            if (steps >= 4094 || t > GIF_MAX_CODE) return;
            stack[count++] = static_cast<std::uint8_t>(t);
            root = t;
            while (count > 0 && i < n) line[i++] = stack[--count];
        }
        if (last != GIF_NO_CODE) {
            const std::int32_t k = d->running_code - 2;
            // A full table defines nothing until the next clear code.
            if (k <= GIF_MAX_CODE) {
                d->prefix[k] = static_cast<std::uint32_t>(last);
                d->suffix[k] = static_cast<std::uint8_t>(root);
            }
        }
        last = code;
    }
    d->last_code = last;
    d->stack_count = count;
}

bool GifDecoderExhausted(const GifDecoder* d) {
    return d->unusable || (d->end_of_data && d->bit_buffer == 0 && d->stack_count == 0);
}

void SkipGifImageData(GifDecoder* d, std::FILE* in) {
    if (d->end_of_data) return;
    for (int length = GifGetByte(in); length != 0; length = GifGetByte(in)) {
        GifSkipBytes(in, length);
    }
    d->end_of_data = 1;
}
