// Byte arithmetic on raw buffers: each operation on hand-worked byte pairs (the saturations, the
// divisions by 256, CombineImages' limits for any offset), the refusals that change nothing, and
// counts whose product overflows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "image/image.h"
#include "image/pixel_arithmetic.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using BinaryOp = std::function<int(unsigned char*, const unsigned char*)>;

// Applies `op` to a (1 component, n x 1) with b, returning a.
Bytes Applied(const BinaryOp& op, Bytes a, const Bytes& b, int expectedResult = IMAGE_OK) {
    // The buffer comes in by value and the operation writes into that copy in place, so the
    // caller's vector stays as it was and can serve the next case.
    EXPECT_EQ(op(a.data(), b.data()), expectedResult);
    return a;
}

TEST(PixelArithmetic, HandWorkedBytes) {
    // Read downwards, the two rows give the pairs (0, 0), (100, 100), (200, 100), (255, 1) and
    // (255, 255): both zero, equal, larger first, and two that reach past 255 when added. Each
    // expected list below follows this order.
    const Bytes a = {0, 100, 200, 255, 255};
    const Bytes b = {0, 100, 100, 1, 255};
    const std::uint32_t n = 5;
    struct Case {
        const char* name;
        BinaryOp op;
        Bytes expected;
    };
    const Case cases[] = {
        {"invert",
         [&](unsigned char* x, const unsigned char*) { return InvertImage(x, 1, n, 1); },
         {255, 155, 55, 0, 0}},
        {"add",
         [&](unsigned char* x, const unsigned char* y) { return AddImages(x, y, 1, n, 1); },
         {0, 200, 255, 255, 255}},
        {"subtract",
         [&](unsigned char* x, const unsigned char* y) { return SubtractImages(x, y, 1, n, 1); },
         {0, 0, 100, 254, 0}},
        // (a b) / 256: white times white is 254.
        {"multiply",
         [&](unsigned char* x, const unsigned char* y) { return MultiplyImages(x, y, 1, n, 1); },
         {0, 39, 78, 0, 254}},
        // (t b + (255 - t) a) / 256 with t = 64: 100 -> 99, 200 -> 174, 255 / 1 -> 190.
        {"blend 64",
         [&](unsigned char* x, const unsigned char* y) { return BlendImages(x, y, 1, n, 1, 64); },
         {0, 99, 174, 190, 254}},
        // 10 + (2a - b) / 3.
        {"combine",
         [&](unsigned char* x, const unsigned char* y) {
             // For the pair (255, 1) this is (510 - 1) / 3 = 169 after the division drops its
             // remainder, then 10 more gives 179. The offset is added after the division, not
             // before it.
             return CombineImages(x, y, 1, n, 1, 2, -1, 3, 10);
         },
         {10, 43, 110, 179, 95}},
        // A negative offset limits at 0 instead of wrapping: -100 + (a + b) / 2.
        {"combine, negative offset",
         [&](unsigned char* x, const unsigned char* y) {
             // The pair (0, 0) gives -100 and is held at 0, where a plain cast to a byte would
             // give 156. The pair (255, 1) gives 128 - 100 = 28.
             return CombineImages(x, y, 1, n, 1, 1, 1, 2, -100);
         },
         {0, 0, 50, 28, 155}},
        // Weights far beyond a byte: limited at 255, no overflow.
        {"combine, huge weights",
         [&](unsigned char* x, const unsigned char* y) {
             // For (100, 100) the weighted sum is 4 * 10^11, far beyond 32 bits, so the sum has to
             // be formed in a wider type before it is limited. The pair (0, 0) still gives 0.
             return CombineImages(x, y, 1, n, 1, 2000000000, 2000000000, 1, 0);
         },
         {0, 255, 255, 255, 255}},
        // A negative divisor: (a + b) / -1 + 255.
        {"combine, negative divisor",
         [&](unsigned char* x, const unsigned char* y) {
             // The sums 0, 200, 300, 256 and 510 become 255, 55, -45, -1 and -255, and the last
             // three are held at 0.
             return CombineImages(x, y, 1, n, 1, 1, 1, -1, 255);
         },
         {255, 55, 0, 0, 0}},
        {"threshold 100..200",
         [&](unsigned char* x, const unsigned char*) {
             // Both bounds belong to the range: 100 and 200 turn to 255, while 0 and 255 lie
             // outside it and turn to 0.
             return ThresholdImage(x, 1, n, 1, 100, 200);
         },
         {0, 255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Applied(c.op, a, b), c.expected);
    }
}

TEST(PixelArithmetic, RefusalsChangeNothing) {
    // Six bytes match the counts 3, 2 and 1 used below, so in the cases with those counts only the
    // one bad argument can cause the refusal.
    const Bytes a = {10, 20, 30, 40, 50, 60};
    const Bytes b = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        BinaryOp op;
    };
    const std::uint32_t huge = 0xFFFFFFFFu;
    const Case cases[] = {
        {"combine, divisor 0",
         [](unsigned char* x, const unsigned char* y) {
             return CombineImages(x, y, 3, 2, 1, 1, 1, 0, 0);
         }},
        {"blend weight 256",
         [](unsigned char* x, const unsigned char* y) { return BlendImages(x, y, 3, 2, 1, 256); }},
        {"blend weight -1",
         [](unsigned char* x, const unsigned char* y) { return BlendImages(x, y, 3, 2, 1, -1); }},
        {"add, no second buffer",
         [](unsigned char* x, const unsigned char*) { return AddImages(x, nullptr, 3, 2, 1); }},
        {"add, zero side",
         [](unsigned char* x, const unsigned char* y) { return AddImages(x, y, 3, 0, 1); }},
        {"add, zero components",
         [](unsigned char* x, const unsigned char* y) { return AddImages(x, y, 0, 2, 1); }},
        // The counts' product does not fit in memory: refused before any byte is touched.
        {"invert, overflowing counts",
         [=](unsigned char* x, const unsigned char*) {
             // The product is near 2^95 and does not fit even in 64 bits, so it cannot be
             // multiplied out first and compared with a limit afterwards.
             return InvertImage(x, 0x7FFFFFFF, huge, huge);
         }},
        {"subtract, overflowing counts",
         [=](unsigned char* x, const unsigned char* y) {
             return SubtractImages(x, y, 4, huge, huge);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two things are checked at once: the result code inside Applied, and the returned buffer
        // against the original bytes.
        EXPECT_EQ(Applied(c.op, a, b, IMAGE_BAD_ARGUMENT), a);
    }
    // Applied hands over the data of a real vector, so the null first buffer is tried directly.
    EXPECT_EQ(InvertImage(nullptr, 1, 1, 1), IMAGE_BAD_ARGUMENT);
}

TEST(PixelArithmetic, CopyImageAllocatesTheCountedBytes) {
    const Bytes source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    unsigned char* copy = nullptr;
    // 2 components by 3 by 2 make the 12 bytes of the source.
    ASSERT_EQ(CopyImage(source.data(), copy, 2, 3, 2), IMAGE_OK);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Bytes(copy, copy + 12), source);
    // The copy belongs to the caller, who releases it with free.
    std::free(copy);

    // Starting from null shows that a refused copy neither allocates nor assigns the output
    // pointer.
    unsigned char* untouched = nullptr;
    EXPECT_EQ(CopyImage(source.data(), untouched, 4, 0xFFFFFFFFu, 0xFFFFFFFFu), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(CopyImage(nullptr, untouched, 1, 1, 1), IMAGE_BAD_ARGUMENT);
    EXPECT_EQ(untouched, nullptr);
}

}  // namespace
