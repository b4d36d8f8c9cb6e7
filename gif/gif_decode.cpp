// The LZW decoder (gif_decode.h).
#include "gif/gif_decode.h"

#include <cstring>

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
    std::uint16_t length[4096];  // pixels of each code's string, as defined: a hint, checked
    // Where each code's string was last written whole into a row of this picture (rows stay
    // where they are while the picture is decoded), or null: a copy of it replaces the walk
    // along the prefix chain.
    const std::uint8_t* where[4096];
};

namespace {

void ResetTable(GifDecoder* d) {
    for (std::uint32_t& entry : d->prefix) entry = GIF_NO_CODE;
}

// The code reader's state, held in locals while a row is decoded and stored back into the
// decoder when the row ends (whichever way it ends).
struct CodeReader {
    GifDecoder* d;
    std::FILE* in;
    std::uint32_t bit_buffer;
    std::int32_t bit_count, running_code, running_bits, code_limit;
    std::int32_t position, length;  // in the current sub-block

    CodeReader(GifDecoder* decoder, std::FILE* stream)
        : d(decoder), in(stream), bit_buffer(decoder->bit_buffer), bit_count(decoder->bit_count),
          running_code(decoder->running_code), running_bits(decoder->running_bits),
          code_limit(decoder->code_limit), position(decoder->buffer_position),
          length(decoder->buffer_length) {}
    ~CodeReader() {
        d->buffer_position = position;
        d->buffer_length = length;
        d->bit_buffer = bit_buffer;
        d->bit_count = bit_count;
        d->running_code = running_code;
        d->running_bits = running_bits;
        d->code_limit = code_limit;
    }
    CodeReader(const CodeReader&) = delete;
    CodeReader& operator=(const CodeReader&) = delete;

    // The next byte of the data, 0 once it has ended.
    std::uint32_t NextByte() {
        if (position < length) return d->buffer[position++];
        if (d->end_of_data) return 0;
        const int size = GifGetByte(in);
        if (size == 0) {
            d->end_of_data = 1;
            position = length = 0;
            return 0;
        }
        GifGetBytes(in, d->buffer, size);
        length = size;
        position = 1;
        return d->buffer[0];
    }

    std::int32_t Read() {
        while (bit_count < running_bits) {
            bit_buffer |= NextByte() << bit_count;
            bit_count += 8;
        }
        const auto code = static_cast<std::int32_t>(bit_buffer & ((1u << running_bits) - 1));
        bit_buffer >>= running_bits;
        bit_count -= running_bits;
        // Past 4097 the count no longer matters; holding it there keeps it from overflowing.
        if (running_code <= GIF_MAX_CODE + 2) ++running_code;
        if (running_code > code_limit && running_bits < GIF_MAX_BITS) {
            code_limit <<= 1;
            ++running_bits;
        }
        return code;
    }

    void Restart() {
        running_code = d->end_code + 1;
        running_bits = d->min_code_size + 1;
        code_limit = 1 << running_bits;
    }
};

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
    CodeReader codes(d, in);
    const std::int32_t clear = d->clear_code, end = d->end_code;
    const auto uclear = static_cast<std::uint32_t>(clear);
    // t is a code with a suffix (clear < t <= 4095) exactly when t - clear - 1 < chained.
    const std::uint32_t chained = GIF_MAX_CODE - uclear;
    std::uint8_t* const stack = d->stack;
    std::uint8_t* const suffix = d->suffix;
    const std::uint32_t* const prefix = d->prefix;
    std::int32_t last = d->last_code;
    std::int32_t count = d->stack_count;  // written back only when the row is complete
    // An abandoned row leaves the stack count as the row found it, so the next row takes again
    // the stack's lowest `exposed` bytes, as the row's own codes have left them: strings that
    // skip the stack copy themselves there too, as if they had been pushed.
    const std::int32_t exposed = count;
    std::int32_t i = 0;
    // Where the last code's string went whole into this row, with its length, or null.
    const std::uint8_t* lastWritten = nullptr;
    std::int32_t lastLength = 0;
    while (count > 0 && i < n) line[i++] = stack[--count];
    while (i < n) {
        const std::int32_t code = codes.Read();
        std::uint32_t root;                   // the first pixel of this code's string
        const std::uint8_t* written = nullptr;  // where it went whole into this row, if it did
        if (code < clear) {
            written = line + i;
            line[i++] = static_cast<std::uint8_t>(code);
            root = static_cast<std::uint32_t>(code);
        } else if (code == end) {
            if (i == n - 1) break;  // complete; its last pixel stays 0
            return;
        } else if (code == clear) {
            ResetTable(d);
            codes.Restart();
            last = GIF_NO_CODE;
            lastWritten = nullptr;
            continue;
        } else {
            if (code > GIF_MAX_CODE) return;
            std::uint32_t t = static_cast<std::uint32_t>(code);
            // The usual case: a defined string that fits in the row is written straight into
            // it, from its end back. A chain that turns out other than its recorded length
            // leaves the bytes as they were (zeros) and takes the general way below.
            const std::int32_t len = d->length[code];
            if (count == 0 && prefix[code] != GIF_NO_CODE && len >= 2 && len <= n - i &&
                len <= 4094) {
                std::uint8_t* const first = line + i;
                if (const std::uint8_t* from = d->where[code]) {
                    // The earlier copy ends before this one begins. Two overlapping stores of
                    // 2 or 4 bytes cover the short strings without a loop.
                    const auto size = static_cast<std::size_t>(len);
                    if (len <= 3) {
                        std::memcpy(first, from, 2);
                        first[size - 1] = from[size - 1];
                    } else if (len <= 8) {
                        std::memcpy(first, from, 4);
                        std::memcpy(first + size - 4, from + size - 4, 4);
                    } else {
                        std::memcpy(first, from, size);
                    }
                    for (std::int32_t j = 0; j < exposed && j < len; ++j) stack[j] = first[len - 1 - j];
                    written = first;
                    i += len;
                    root = *first;
                    goto define;
                }
                std::uint8_t* at = first + len - 1;
                while (at != first && t - uclear - 1 < chained) {
                    *at-- = suffix[t];
                    t = prefix[t];
                }
                if (at == first && t <= uclear) {
                    *at = static_cast<std::uint8_t>(t);
                    for (std::int32_t j = 0; j < exposed && j < len; ++j) stack[j] = first[len - 1 - j];
                    d->where[code] = first;
                    written = first;
                    i += len;
                    root = t;
                    goto define;
                }
                std::memset(first, 0, static_cast<std::size_t>(len));
                t = static_cast<std::uint32_t>(code);
            }
            if (prefix[code] == GIF_NO_CODE) {
                // Only the code being defined right now may be undefined: the last string and
                // its own first pixel.
                if (code != codes.running_code - 2 || last == GIF_NO_CODE) return;
                const std::uint32_t head = FirstPixel(d, static_cast<std::uint32_t>(last));
                stack[count++] = static_cast<std::uint8_t>(head);
                suffix[code] = static_cast<std::uint8_t>(head);
                t = static_cast<std::uint32_t>(last);
            }
            // At most 4094 steps, so that the stack (empty before this code) cannot overflow.
            int steps = 0;
            while (t - uclear - 1 < chained) {
                if (steps == 4094) return;
                stack[count++] = suffix[t];
                t = prefix[t];
                ++steps;
            }
            if (steps >= 4094 || t > GIF_MAX_CODE) return;
            stack[count++] = static_cast<std::uint8_t>(t);
            root = t;
            while (count > 0 && i < n) line[i++] = stack[--count];
        }
    define:
        if (last != GIF_NO_CODE) {
            const std::int32_t k = codes.running_code - 2;
            // A full table defines nothing until the next clear code.
            if (k <= GIF_MAX_CODE) {
                d->prefix[k] = static_cast<std::uint32_t>(last);
                suffix[k] = static_cast<std::uint8_t>(root);
                const std::int32_t before = last < clear ? 1 : d->length[last];
                d->length[k] = static_cast<std::uint16_t>(before < GIF_MAX_CODE ? before + 1 : before);
                // The last string followed at once by this one's first pixel is the new string.
                d->where[k] = lastWritten != nullptr && written != nullptr &&
                                      lastWritten + lastLength == written
                                  ? lastWritten
                                  : nullptr;
            }
        }
        last = code;
        lastWritten = written;
        lastLength = code < clear ? 1 : d->length[code];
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
