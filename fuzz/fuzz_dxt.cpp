// Fuzz target for the S3TC decoder. The first four bytes choose the image: width (byte 0 % 64 + 1),
// height (byte 1 % 64 + 1), kind (byte 2 & 7, so unknown kinds come up too; bit 7 asks for a
// chain) and components (byte 3 % 6); the rest is the block data, in a buffer of exactly that
// size. DecompressDXT is told the true size, so besides what the sanitizers catch (any read past
// the blocks), this aborts when a result breaks the contract: a failure that replaced the buffer,
// a success with a format other than plain or plain-with-chain, a chain kept that the data did not
// hold, or a decoded buffer that is not wholly readable. When the data holds everything the
// format promises, the form without a size must give the same pixels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image/dxt.h"
#include "image/image.h"
#include "image/mipmap.h"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "DecompressDXT contract broken: %s\n", what);
    std::abort();
}

unsigned char* Copy(const std::uint8_t* data, std::size_t size) {
    auto* p = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
    if (p != nullptr && size != 0) std::memcpy(p, data, size);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint32_t w0 = data[0] % 64u + 1, h0 = data[1] % 64u + 1;
    const std::uint32_t format0 =
        (data[2] & 7u) | ((data[2] & 0x80u) != 0 ? IMAGE_HAS_MIPMAPS : 0u);
    const std::int32_t components0 = data[3] % 6;
    const std::uint8_t* blocks = data + 4;
    const std::size_t bytes = size - 4;

    Image image{Copy(blocks, bytes), w0, h0, components0, format0};
    if (image.pixels == nullptr) return 0;
    unsigned char* const given = image.pixels;
    const int result = DecompressDXT(image, bytes);
    unsigned char* const pixels = image.pixels;
    const std::uint32_t format = image.format;
    if (result != IMAGE_OK) {
        if (result != IMAGE_BAD_ARGUMENT) Broken("unknown result");
        if (pixels != given || format != format0) Broken("a failure changed the image");
        std::free(pixels);
        return 0;
    }
    if (image.width != w0 || image.height != h0 || image.components != components0)
        Broken("sides or components changed");
    if (format != IMAGE_PLAIN && format != IMAGE_HAS_MIPMAPS) Broken("format not plain");
    const std::size_t need = DxtDataBytes(w0, h0, format0);
    const bool chainHeld = (format0 & IMAGE_HAS_MIPMAPS) != 0 && need != 0 && bytes >= need;
    if ((format == IMAGE_HAS_MIPMAPS) != chainHeld) Broken("chain bit wrong");
    const std::size_t decoded = format == IMAGE_HAS_MIPMAPS
                                    ? MipChainSize(w0, h0, components0)
                                    : PlainImageBytes(w0, h0, components0);
    unsigned sum = 0;
    for (std::size_t i = 0; i < decoded; ++i) sum += pixels[i];  // every decoded byte is readable
    volatile unsigned sink = sum;
    (void)sink;

    if (need != 0 && bytes >= need) {
        Image again{Copy(blocks, need), w0, h0, components0, format0};
        if (again.pixels == nullptr) {
            std::free(pixels);
            return 0;
        }
        if (DecompressDXT(again) != IMAGE_OK || again.format != format ||
            std::memcmp(again.pixels, pixels, decoded) != 0) {
            Broken("the form without a size differs");
        }
        std::free(again.pixels);
    }
    std::free(pixels);
    return 0;
}
