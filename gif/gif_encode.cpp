// The LZW encoder (gif_encode.h).
#include "gif/gif_encode.h"

#include <cstring>

#include "gif/app_alloc.h"

namespace {

// Turns pixels into LZW codes and packs them into sub-blocks on the output stream. StartGifEncoder
// opens the data, FeedGifEncoder extends the current string through the hash table and emits its
// code once the longer string is unknown, and FinishGifEncoder closes the data and frees the
// encoder. Emit gathers codes in bit_buffer, and whole bytes pass through OutputByte into the
// sub-block. The state between calls lives in the GifEncoder, so the three must be called in that
// order.
constexpr std::int32_t GIF_FIRST_CODE = 4097;  // no string matched yet
constexpr std::int32_t GIF_FLUSH = 4096;       // write out the last bits and the terminator
constexpr std::int32_t GIF_FULL_TABLE = 4095;  // the running code that triggers a clear
constexpr std::uint32_t GIF_HASH_SIZE = 8192;
constexpr std::uint32_t GIF_HASH_MASK = GIF_HASH_SIZE - 1;
// No real key has this value: it would need prefix 4095, and the highest code assigned is 4094.
constexpr std::uint32_t GIF_EMPTY_KEY = 0xFFFFFu;  // the upper 20 bits of an empty entry

}  // namespace

struct GifEncoder {
    std::FILE* out;
    std::int32_t min_code_size;
    std::int32_t clear_code, end_code;
    std::int32_t running_code;  // the next code to assign
    std::int32_t running_bits, code_limit;
    std::int32_t current_code;  // the string matched so far
    std::int32_t bit_count;
    std::uint32_t bit_buffer;
    std::int32_t finished;
    std::int32_t output_count;
    std::uint8_t output[256];   // a length byte and up to 255 bytes of a sub-block
    std::uint32_t hash[GIF_HASH_SIZE];  // key << 12 | code; key = prefix << 8 | pixel
};

namespace {

void ClearHash(GifEncoder* e) { std::memset(e->hash, 0xFF, sizeof e->hash); }

void WriteSubBlock(GifEncoder* e) {
    e->output[0] = static_cast<std::uint8_t>(e->output_count);
    std::fwrite(e->output, 1, static_cast<std::size_t>(e->output_count) + 1, e->out);
    e->output_count = 0;
}

inline void OutputByte(GifEncoder* e, std::uint32_t byte) {
    if (e->finished) return;
    // A full block waits until another byte arrives, so the last block, even one of 255 bytes, is
    // left for Flush.
    if (e->output_count == 255) WriteSubBlock(e);
    e->output[1 + e->output_count++] = static_cast<std::uint8_t>(byte);
}

void Flush(GifEncoder* e) {
    while (e->bit_count > 0) {
        OutputByte(e, e->bit_buffer & 0xFFu);
        e->bit_buffer >>= 8;
        // May go below 0: 3 waiting bits give one byte padded with zero bits and a count of -5,
        // reset after the loop.
        e->bit_count -= 8;
    }
    e->bit_count = 0;
    e->bit_buffer = 0;
    if (e->finished) return;
    if (e->output_count > 0) WriteSubBlock(e);
    std::fputc(0, e->out);
    e->finished = 1;
}

inline void Emit(GifEncoder* e, std::int32_t code) {
    if (code == GIF_FLUSH) {
        Flush(e);
    } else {
        e->bit_buffer |= static_cast<std::uint32_t>(code) << e->bit_count;
        e->bit_count += e->running_bits;
        while (e->bit_count >= 8) {
            OutputByte(e, e->bit_buffer & 0xFFu);
            e->bit_buffer >>= 8;
            e->bit_count -= 8;
        }
    }
    // The code just written keeps the old width and the next one is wider. With m = 2,
    // running_code is 8 once code 7 is assigned; the code emitted then still takes 3 bits, the one
    // after it 4.
    if (e->running_code >= e->code_limit && code <= GIF_FULL_TABLE) {
        ++e->running_bits;
        e->code_limit = 1 << e->running_bits;
    }
}

}  // namespace

GifEncoder* StartGifEncoder(std::FILE* out, int min_code_size) {
    auto* e = static_cast<GifEncoder*>(app_alloc_zeroed(sizeof(GifEncoder)));
    const int m = min_code_size < 2 ? 2 : (min_code_size > 8 ? 8 : min_code_size);
    e->out = out;
    e->min_code_size = m;
    e->clear_code = 1 << m;
    e->end_code = e->clear_code + 1;
    e->running_code = e->clear_code + 2;
    e->running_bits = m + 1;
    e->code_limit = 1 << e->running_bits;
    e->current_code = GIF_FIRST_CODE;
    std::fputc(m, out);
    ClearHash(e);
    Emit(e, e->clear_code);
    return e;
}

void FeedGifEncoder(GifEncoder* e, const std::uint8_t* pixels, std::int32_t n) {
    std::int32_t i = 0;
    if (n <= 0) return;
    if (e->current_code == GIF_FIRST_CODE) e->current_code = pixels[i++];
    std::int32_t current = e->current_code;
    // With m = 2, pixels 1, 1, 1, 1 emit 1 (assigning 6 to "1 1"), then 6 (assigning 7), and leave
    // 1 as the current string for the next call or the finish.
    for (; i < n; ++i) {
        const std::uint32_t b = pixels[i];
        const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | b;
        std::uint32_t h = ((key >> 12) ^ key) & GIF_HASH_MASK;
        std::uint32_t entry;
        // Probing ends at a match or an empty slot; at most 4089 of the 8192 slots fill before a
        // clear.
        while ((entry = e->hash[h]) >> 12 != GIF_EMPTY_KEY && entry >> 12 != key) {
            h = (h + 1) & GIF_HASH_MASK;
        }
        if (entry >> 12 == key) {
            current = static_cast<std::int32_t>(entry & 0xFFFu);
            continue;
        }
        Emit(e, current);
        if (e->running_code < GIF_FULL_TABLE) {
            e->hash[h] = key << 12 | static_cast<std::uint32_t>(e->running_code++);
        } else {
            // The clear code must go out at the old width, so the width is reset only afterwards.
            Emit(e, e->clear_code);
            e->running_code = e->end_code + 1;
            e->running_bits = e->min_code_size + 1;
            e->code_limit = 1 << e->running_bits;
            ClearHash(e);
        }
        current = static_cast<std::int32_t>(b);
    }
    e->current_code = current;
}

void FinishGifEncoder(GifEncoder* e) {
    if (e->current_code != GIF_FIRST_CODE) Emit(e, e->current_code);
    Emit(e, e->end_code);
    Emit(e, GIF_FLUSH);
    app_free(e);
}
