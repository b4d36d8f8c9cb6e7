// The LZW decoder against a plain rendering of its rules written here, step by step as the
// format's description gives them (one code at a time through a stack, the first pixel found by
// walking the prefixes), on damaged and random streams: the decoder's shortcuts (strings written
// straight into the row, copies of earlier output) must not change a single pixel, even where
// rows are abandoned.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gif/gif_records.h"
#include "tests/gif/gif_test_support.h"

namespace {

using giftest::Bytes;
using giftest::Owned;

constexpr int NO_CODE = 4098;

// The decoder of the rules, over the image data bytes (code size byte, sub-blocks).
struct Reference {
    const Bytes& data;
    std::size_t at = 1;
    int m, clear, end, running, bits, limit, last = NO_CODE, stackCount = 0, bitCount = 0;
    std::uint32_t bitBuffer = 0;
    bool endOfData = false;
    int position = 0, length = 0;
    std::uint8_t buffer[256] = {}, stack[4096] = {}, suffix[4096] = {};
    int prefix[4096];

    explicit Reference(const Bytes& d) : data(d), m(d[0]) {
        clear = 1 << m;
        end = clear + 1;
        running = clear + 2;
        bits = m + 1;
        limit = 1 << bits;
        for (int& p : prefix) p = NO_CODE;
    }
    int Byte() { return at < data.size() ? data[at++] : 0; }
    std::uint32_t Next() {
        if (endOfData) return 0;
        if (position == length) {
            length = Byte();
            if (length == 0) {
                endOfData = true;
                return 0;
            }
            for (int i = 0; i < length; ++i) buffer[i] = std::uint8_t(Byte());
            position = 0;
        }
        return buffer[position++];
    }
    int Code() {
        while (bitCount < bits) {
            bitBuffer |= Next() << bitCount;
            bitCount += 8;
        }
        const int code = int(bitBuffer & ((1u << bits) - 1));
        bitBuffer >>= bits;
        bitCount -= bits;
        ++running;
        if (running > limit && bits < 12) {
            limit *= 2;
            ++bits;
        }
        return code;
    }
    int First(int x) {
        for (int steps = 0; x > clear && x <= 4095 && steps < 4096; ++steps) x = prefix[x];
        return x;
    }
    void Row(std::uint8_t* line, int n) {
        int i = 0, count = stackCount, lastCode = last;
        while (count > 0 && i < n) line[i++] = stack[--count];
        while (i < n) {
            const int code = Code();
            if (code == end) {
                if (i == n - 1) break;
                return;
            }
            if (code == clear) {
                for (int& p : prefix) p = NO_CODE;
                running = end + 1;
                bits = m + 1;
                limit = 1 << bits;
                lastCode = NO_CODE;
                continue;
            }
            if (code < clear) {
                line[i++] = std::uint8_t(code);
            } else {
                if (code > 4095) return;
                int t = code;
                if (prefix[code] == NO_CODE) {
                    if (code != running - 2 || lastCode == NO_CODE) return;
                    const int first = First(lastCode);
                    stack[count++] = std::uint8_t(first);
                    suffix[running - 2] = std::uint8_t(first);
                    t = lastCode;
                }
                int steps = 0;
                while (t > clear && t <= 4095 && steps < 4094) {
                    stack[count++] = suffix[t];
                    t = prefix[t];
                    ++steps;
                }
                if (steps >= 4094 || t > 4095) return;
                stack[count++] = std::uint8_t(t);
                while (count > 0 && i < n) line[i++] = stack[--count];
            }
            if (lastCode != NO_CODE) {
                const int k = running - 2;
                if (k <= 4095) {  // a full table defines nothing until a clear code
                    prefix[k] = lastCode;
                    suffix[k] = std::uint8_t(code == k ? First(lastCode) : First(code));
                }
            }
            lastCode = code;
        }
        last = lastCode;
        stackCount = count;
    }
};

Bytes ReferencePicture(const Bytes& data, int width, int height, bool interlace) {
    Bytes pixels(std::size_t(width) * std::size_t(height), 0);
    Reference r(data);
    const int passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    if (interlace) {
        for (const auto& p : passes) {
            for (int y = p[0]; y < height; y += p[1]) r.Row(&pixels[std::size_t(y) * std::size_t(width)], width);
        }
    } else {
        for (int y = 0; y < height; ++y) r.Row(&pixels[std::size_t(y) * std::size_t(width)], width);
    }
    return pixels;
}

TEST(GifDecodeReference, DamagedAndRandomStreamsDecodeAsTheRulesSay) {
    std::mt19937 random(20261231);
    int abandonedSomewhere = 0;
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        const int m = 1 + int(random() % 8);
        const int width = 1 + int(random() % 60), height = 1 + int(random() % 40);
        const bool interlace = random() % 2 == 0;
        Bytes data;
        if (round % 3 == 2) {
            // Random codes below the running limit, with the widths a reader would expect.
            std::vector<std::pair<int, int>> codes;
            int next = (1 << m) + 2, bits = m + 1;
            for (int c = 0; c < width * height; ++c) {
                int code = int(random() % unsigned(next + 2));
                if (random() % 50 == 0) code = 1 << m;  // a clear code now and then
                codes.push_back({code, bits});
                if (code == 1 << m) {
                    next = (1 << m) + 2;
                    bits = m + 1;
                    continue;
                }
                if (next < 4096) ++next;
                if (next > (1 << bits) && bits < 12) ++bits;
            }
            giftest::ImageData(data, m, codes);
        } else {
            // A sound stream (deferred clear or not), then damaged bytes.
            Bytes pixels(std::size_t(width) * std::size_t(height));
            for (std::uint8_t& p : pixels) {
                p = random() % 3 == 0 && &p != pixels.data() ? *(&p - 1) : std::uint8_t(random() % (1u << m));
            }
            giftest::ImageData(data, m, giftest::Lzw(m, pixels, round % 2 == 0));
            const int damage = int(random() % 4);
            for (int j = 0; j < damage && data.size() > 3; ++j) {
                data[1 + random() % (data.size() - 2)] ^= std::uint8_t(1u << (random() % 8));
            }
        }
        Bytes file = giftest::Header("GIF89a", width, height, 1 << (m < 1 ? 1 : m));
        giftest::Descriptor(file, 0, 0, width, height, interlace ? 0x40 : 0);
        file.insert(file.end(), data.begin(), data.end());
        file.push_back(0x3B);
        Owned ours(giftest::ReadBytes(file));
        ASSERT_GE(ours->num_blocks, 1);
        // A damaged length byte can run the data on into the trailer, as it does for the reader.
        Bytes rest = data;
        rest.push_back(0x3B);
        const Bytes expected = ReferencePicture(rest, width, height, interlace);
        const Bytes got = giftest::Indices(ours->block_list[0]->picture);
        ASSERT_EQ(got, expected);
        if (std::count(got.begin(), got.end(), 0) > std::count(expected.begin(), expected.end(), 0) / 2) {
            ++abandonedSomewhere;
        }
    }
    EXPECT_GT(abandonedSomewhere, 0);
}

}  // namespace
