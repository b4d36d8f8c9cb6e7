// DDS headers and their pixel formats (see dds_format.h).
#include "image/dds_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/byte_reader.h"
#include "image/image.h"

namespace {

// Pixel-format flags.
constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1u;
// Marks pixels that are alpha alone, whereas DDPF_ALPHAPIXELS marks alpha that comes with other
// channels. ParseDdsHeader reads the alpha mask when either is set.
constexpr std::uint32_t DDPF_ALPHA = 0x2u;
constexpr std::uint32_t DDPF_FOURCC = 0x4u;
constexpr std::uint32_t DDPF_RGB = 0x40u;
constexpr std::uint32_t DDPF_YUV = 0x200u;
// Marks grey pixels. The red mask then describes the grey channel.
constexpr std::uint32_t DDPF_LUMINANCE = 0x20000u;
constexpr std::uint32_t DDPF_BUMPDUDV = 0x80000u;

// The first letter goes into the lowest byte, so the result compares directly with a word read by
// LoadU32LE. The array type admits only literals of exactly four characters. The casts keep a
// negative char from spreading its sign into the higher bytes.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return std::uint32_t{static_cast<unsigned char>(code[0])} |
           std::uint32_t{static_cast<unsigned char>(code[1])} << 8 |
           std::uint32_t{static_cast<unsigned char>(code[2])} << 16 |
           std::uint32_t{static_cast<unsigned char>(code[3])} << 24;
}

// The DXGI formats that have a name here: the ones read, and common ones that are refused.
struct DxgiFormat {
    // One row per format. `data` selects how ClassifyDx10 treats it: `dxtKind` counts only for
    // Blocks and `masks` only for Masked, while a Refused row exists just to give the error
    // message a name.
    std::uint32_t number;
    const char* name;
    DdsData data;
    std::uint32_t dxtKind;
    DdsMasks masks;
};

// Masks of the common 32-bit layouts, given as pixel size, red, green, blue, alpha and the
// luminance flag. The names run from the lowest bits up, so R is bits 0 to 7 here.
constexpr DdsMasks RGBA8{32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u, false};
constexpr DdsMasks BGRA8{32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u, false};
// The zero alpha mask leaves the top byte out, so such pixels are delivered with 3 components
// instead of 4.
constexpr DdsMasks BGRX8{32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0, false};
constexpr DdsMasks NONE{};

// FindDxgi searches row by row, so the order has no effect on the result. Typeless and sRGB
// variants are handled exactly like their UNORM form. The R8 rows set the luminance flag so that
// they are delivered as one grey component, not as red with empty green and blue.
constexpr DxgiFormat DXGI_FORMATS[] = {
    {2, "R32G32B32A32_FLOAT", DdsData::Refused, 0, NONE},
    {10, "R16G16B16A16_FLOAT", DdsData::Refused, 0, NONE},
    {11, "R16G16B16A16_UNORM", DdsData::Refused, 0, NONE},
    {24, "R10G10B10A2_UNORM", DdsData::Refused, 0, NONE},
    {26, "R11G11B10_FLOAT", DdsData::Refused, 0, NONE},
    {27, "R8G8B8A8_TYPELESS", DdsData::Masked, 0, RGBA8},
    {28, "R8G8B8A8_UNORM", DdsData::Masked, 0, RGBA8},
    {29, "R8G8B8A8_UNORM_SRGB", DdsData::Masked, 0, RGBA8},
    {30, "R8G8B8A8_UINT", DdsData::Refused, 0, NONE},
    {31, "R8G8B8A8_SNORM", DdsData::Refused, 0, NONE},
    {41, "R32_FLOAT", DdsData::Refused, 0, NONE},
    {49, "R8G8_UNORM", DdsData::Masked, 0, {16, 0x00FFu, 0xFF00u, 0, 0, false}},
    {54, "R16_FLOAT", DdsData::Refused, 0, NONE},
    {56, "R16_UNORM", DdsData::Refused, 0, NONE},
    {60, "R8_TYPELESS", DdsData::Masked, 0, {8, 0xFFu, 0, 0, 0, true}},
    {61, "R8_UNORM", DdsData::Masked, 0, {8, 0xFFu, 0, 0, 0, true}},
    {65, "A8_UNORM", DdsData::Masked, 0, {8, 0, 0, 0, 0xFFu, false}},
    {70, "BC1_TYPELESS", DdsData::Blocks, IMAGE_DXT1, NONE},
    {71, "BC1_UNORM", DdsData::Blocks, IMAGE_DXT1, NONE},
    {72, "BC1_UNORM_SRGB", DdsData::Blocks, IMAGE_DXT1, NONE},
    {73, "BC2_TYPELESS", DdsData::Blocks, IMAGE_DXT3, NONE},
    {74, "BC2_UNORM", DdsData::Blocks, IMAGE_DXT3, NONE},
    {75, "BC2_UNORM_SRGB", DdsData::Blocks, IMAGE_DXT3, NONE},
    {76, "BC3_TYPELESS", DdsData::Blocks, IMAGE_DXT5, NONE},
    {77, "BC3_UNORM", DdsData::Blocks, IMAGE_DXT5, NONE},
    {78, "BC3_UNORM_SRGB", DdsData::Blocks, IMAGE_DXT5, NONE},
    {79, "BC4_TYPELESS", DdsData::BC4, 0, NONE},
    {80, "BC4_UNORM", DdsData::BC4, 0, NONE},
    {81, "BC4_SNORM", DdsData::Refused, 0, NONE},
    {82, "BC5_TYPELESS", DdsData::BC5, 0, NONE},
    {83, "BC5_UNORM", DdsData::BC5, 0, NONE},
    {84, "BC5_SNORM", DdsData::Refused, 0, NONE},
    {85, "B5G6R5_UNORM", DdsData::Masked, 0, {16, 0xF800u, 0x07E0u, 0x001Fu, 0, false}},
    {86, "B5G5R5A1_UNORM", DdsData::Masked, 0, {16, 0x7C00u, 0x03E0u, 0x001Fu, 0x8000u, false}},
    {87, "B8G8R8A8_UNORM", DdsData::Masked, 0, BGRA8},
    {88, "B8G8R8X8_UNORM", DdsData::Masked, 0, BGRX8},
    {90, "B8G8R8A8_TYPELESS", DdsData::Masked, 0, BGRA8},
    {91, "B8G8R8A8_UNORM_SRGB", DdsData::Masked, 0, BGRA8},
    {92, "B8G8R8X8_TYPELESS", DdsData::Masked, 0, BGRX8},
    {93, "B8G8R8X8_UNORM_SRGB", DdsData::Masked, 0, BGRX8},
    {94, "BC6H_TYPELESS", DdsData::Refused, 0, NONE},
    {95, "BC6H_UF16", DdsData::Refused, 0, NONE},
    {96, "BC6H_SF16", DdsData::Refused, 0, NONE},
    {97, "BC7_TYPELESS", DdsData::Refused, 0, NONE},
    {98, "BC7_UNORM", DdsData::Refused, 0, NONE},
    {99, "BC7_UNORM_SRGB", DdsData::Refused, 0, NONE},
    {115, "B4G4R4A4_UNORM", DdsData::Masked, 0, {16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u, false}},
};

// The D3D9 format numbers that old writers put in the FourCC field.
struct D3dFormat {
    std::uint32_t number;
    const char* name;
};
// These are looked up only when the FourCC is not printable text. That holds for all of them: 36,
// for example, is the bytes 24 00 00 00 in hex, and the zeros are not printable.
constexpr D3dFormat D3D_FORMATS[] = {
    {36, "A16B16G16R16"},  {110, "Q16W16V16U16"}, {111, "R16F"},          {112, "G16R16F"},
    {113, "A16B16G16R16F"}, {114, "R32F"},        {115, "G32R32F"},       {116, "A32B32G32R32F"},
};

// Returns a pointer into the static table, or null for a number without a row.
const DxgiFormat* FindDxgi(std::uint32_t number) {
    for (const DxgiFormat& f : DXGI_FORMATS) {
        if (f.number == number) return &f;
    }
    return nullptr;
}

// The FourCC as text when its four bytes are printable, else empty.
bool FourCCText(std::uint32_t fourCC, char (&text)[5]) {
    // Bytes are taken from the lowest up, the reverse of what FourCC packs. On failure `text` may
    // be partly written and has no terminator, so callers may use it only after a true result.
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(fourCC >> (8 * i));
        if (c < 0x20 || c > 0x7E) return false;
        text[i] = static_cast<char>(c);
    }
    text[4] = '\0';
    return true;
}

// Shifts the lowest set bit down to bit 0; a single run of ones plus 1 then shares no bit with it.
// 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0. The mask 0x5 gives 5 & 6 = 4 and fails. Zero returns
// early because __builtin_ctz has no defined result for it.
bool Contiguous(std::uint32_t mask) {
    if (mask == 0) return true;
    const std::uint32_t low = mask >> __builtin_ctz(mask);
    return (low & (low + 1)) == 0;
}

// The masks' layout named from the lowest bit up, as DXGI names formats ("B5G6R5", "B8G8R8X8",
// "L8A8"); bits no mask covers are "X".
void LayoutName(const DdsMasks& m, char* out, std::size_t size) {
    struct Channel {
        char letter;
        std::uint32_t mask;
    };
    const Channel channels[] = {
        {m.luminance ? 'L' : 'R', m.red}, {'G', m.green}, {'B', m.blue}, {'A', m.alpha}};
    std::size_t used = 0;
    out[0] = '\0';
    // snprintf returns the length it wanted to write even when the text was cut, so `used` is held
    // at size - 1. Later calls then still have room for the terminator and the name simply ends
    // early.
    auto put = [&](char letter, unsigned bits) {
        const int n = std::snprintf(out + used, size - used, "%c%u", letter, bits);
        if (n > 0) used = std::min(size - 1, used + static_cast<std::size_t>(n));
    };
    unsigned bit = 0;
    // Walks up the pixel from bit 0. The masks have not been checked yet, so they may overlap or
    // have gaps, but the loop still ends: each pass adds the bit count of a nonzero mask or jumps
    // to a later start. For BGRX8 it writes B8, G8 and R8; at bit 24 no channel starts, so the
    // remaining 8 bits become X8.
    while (bit < m.bitCount) {
        const Channel* at = nullptr;
        unsigned nextStart = m.bitCount;
        for (const Channel& c : channels) {
            if (c.mask == 0) continue;
            const unsigned start = static_cast<unsigned>(__builtin_ctz(c.mask));
            if (start == bit) at = &c;
            if (start > bit && start < nextStart) nextStart = start;
        }
        if (at != nullptr) {
            const unsigned bits = static_cast<unsigned>(__builtin_popcount(at->mask));
            put(at->letter, bits);
            bit += bits;
        } else {
            put('X', nextStart - bit);
            bit = nextStart;
        }
    }
}

// Checks masks for the pixel path: a pixel size of whole bytes, contiguous masks inside the pixel
// that do not overlap, and at least one of them.
bool ValidMasks(const DdsMasks& m, DdsPixelFormat& out) {
    if (m.bitCount != 8 && m.bitCount != 16 && m.bitCount != 24 && m.bitCount != 32) {
        std::snprintf(out.reason, sizeof out.reason,
                      "uncompressed pixels of %u bits are not supported", m.bitCount);
        return false;
    }
    // Shifting a 32-bit value by 32 is undefined, so that size gets its full mask directly. For 16
    // bits the shift gives 0xFFFF.
    const std::uint32_t pixel = m.bitCount == 32 ? 0xFFFFFFFFu : (1u << m.bitCount) - 1;
    const std::uint32_t masks[] = {m.red, m.green, m.blue, m.alpha};
    std::uint32_t seen = 0;
    // A zero mask stands for an absent channel and passes all three tests. `seen` collects the
    // bits used so far, which exposes an overlap with any earlier mask and, if still 0 after the
    // loop, a format without channels.
    for (std::uint32_t mask : masks) {
        if (!Contiguous(mask)) {
            std::snprintf(out.reason, sizeof out.reason, "mask 0x%08X is not contiguous", mask);
            return false;
        }
        if ((mask & ~pixel) != 0) {
            std::snprintf(out.reason, sizeof out.reason,
                          "mask 0x%08X reaches past the %u-bit pixel", mask, m.bitCount);
            return false;
        }
        if ((mask & seen) != 0) {
            std::snprintf(out.reason, sizeof out.reason, "the pixel format's masks overlap");
            return false;
        }
        seen |= mask;
    }
    if (seen == 0) {
        std::snprintf(out.reason, sizeof out.reason, "the pixel format has no masks");
        return false;
    }
    return true;
}

// Masked pixels: the name and the delivered components (grey 1; grey with alpha, alpha alone and
// colour with alpha 4; colour 3).
void ClassifyMasked(const DdsMasks& masks, const char* prefix, DdsPixelFormat& out) {
    // The masks and the name are filled in before the check, so a refused format can still be
    // described.
    out.masks = masks;
    char layout[32];
    LayoutName(masks, layout, sizeof layout);
    // ClassifyDx10 has already set a name from its table, which is kept. Header masks arrive
    // without one and get the layout, such as "uncompressed B5G6R5".
    if (out.name[0] == '\0') std::snprintf(out.name, sizeof out.name, "%s%s", prefix, layout);
    // ValidMasks has written the reason by then, and `data` is left unset because it becomes
    // Masked only at the end.
    if (!ValidMasks(masks, out)) return;
    // Alpha is tested first, so grey with alpha is widened to 4 components instead of staying at
    // 1.
    if (masks.alpha != 0) {
        out.components = 4;
    } else {
        out.components = masks.luminance ? 1 : 3;
    }
    out.data = DdsData::Masked;
}

// Classifies by the number in the DX10 header alone; the masks of the older header are not
// consulted.
void ClassifyDx10(const DdsHeader& h, DdsPixelFormat& out) {
    const DxgiFormat* f = FindDxgi(h.dxgiFormat);
    if (f == nullptr) {
        std::snprintf(out.name, sizeof out.name, "DX10 format %u", h.dxgiFormat);
        std::snprintf(out.reason, sizeof out.reason, "DX10 format %u is not supported",
                      h.dxgiFormat);
        return;
    }
    std::snprintf(out.name, sizeof out.name, "DX10 %s", f->name);
    // The supported kinds fill the result and return. Only Refused leaves the switch and reaches
    // the message below it.
    switch (f->data) {
        case DdsData::Blocks:
            out.data = DdsData::Blocks;
            out.dxtKind = f->dxtKind;
            out.components = f->dxtKind == IMAGE_DXT1 ? 3 : 4;
            return;
        case DdsData::BC4:
            out.data = DdsData::BC4;
            out.components = 1;
            return;
        case DdsData::BC5:
            out.data = DdsData::BC5;
            out.components = 3;
            return;
        case DdsData::Masked:
            ClassifyMasked(f->masks, "", out);
            return;
        case DdsData::Refused:
            break;
    }
    // BC6H and BC7 by their family name, the rest by their full name.
    char family[24];
    // The table's name is constant, so it is copied before being cut. The longest name has 19
    // characters and fits.
    std::snprintf(family, sizeof family, "%s", f->name);
    // The cut needs an underscore in the name, which all BC6H and BC7 rows have; a new row for
    // either family must have one too. Number 98 is then reported as "DX10 format 98 (BC7) is not
    // supported".
    if (std::strncmp(family, "BC6H", 4) == 0 || std::strncmp(family, "BC7", 3) == 0) {
        *std::strchr(family, '_') = '\0';
    }
    std::snprintf(out.reason, sizeof out.reason, "DX10 format %u (%s) is not supported",
                  h.dxgiFormat, family);
}

// Handles the codes that ClassifyDdsPixelFormat has not already taken as DXT1, DXT3, DXT5 or DX10.
// Each path either sets `data` and `components` or writes a reason.
void ClassifyFourCC(const DdsHeader& h, DdsPixelFormat& out) {
    char text[5];
    const bool printable = FourCCText(h.fourCC, text);
    if (printable) std::snprintf(out.name, sizeof out.name, "%s", text);
    if (h.fourCC == FourCC("ATI1") || h.fourCC == FourCC("BC4U")) {
        out.data = DdsData::BC4;
        out.components = 1;
        return;
    }
    if (h.fourCC == FourCC("ATI2") || h.fourCC == FourCC("BC5U")) {
        out.data = DdsData::BC5;
        out.components = 3;
        return;
    }
    // Both codes are printable, so `text` is filled and terminated when it is used here.
    if (h.fourCC == FourCC("DXT2") || h.fourCC == FourCC("DXT4")) {
        std::snprintf(out.reason, sizeof out.reason,
                      "FourCC \"%s\" (premultiplied alpha) is not supported", text);
        return;
    }
    if (printable) {
        std::snprintf(out.reason, sizeof out.reason, "FourCC \"%s\" is not supported", text);
        return;
    }
    // What is left is not text, so it may be a format number stored in the same field. If that is
    // unknown as well, the code is shown in hex.
    for (const D3dFormat& f : D3D_FORMATS) {
        if (f.number == h.fourCC) {
            std::snprintf(out.name, sizeof out.name, "D3D format %u (%s)", f.number, f.name);
            std::snprintf(out.reason, sizeof out.reason, "%s is not supported", out.name);
            return;
        }
    }
    std::snprintf(out.name, sizeof out.name, "FourCC 0x%08X", h.fourCC);
    std::snprintf(out.reason, sizeof out.reason, "%s is not supported", out.name);
}

}  // namespace

// Fills `header` field by field, so after a false result it may be partly written and should not
// be used. `cut` separates the two kinds of failure: it is false when the signature is absent or
// wrong, and true when the signature matched but the data ended inside a header.
bool ParseDdsHeader(const std::uint8_t* data, std::size_t size, DdsHeader& header, bool* cut) {
    if (cut != nullptr) *cut = false;
    // Null data counts as empty whatever size was passed, so the first Take fails.
    ByteReader input(data, data != nullptr ? size : 0);
    const std::uint8_t* signature = input.Take(4);
    if (signature == nullptr || std::memcmp(signature, "DDS ", 4) != 0) return false;
    const std::uint8_t* b = input.Take(DDS_HEADER_BYTES - 4);
    // Set before the length test and cleared only on success, so both early returns below report a
    // cut header.
    if (cut != nullptr) *cut = true;
    if (b == nullptr) return false;
    // The signature's 4 bytes lie directly before b in the same buffer, so stepping back stays
    // inside it.
    b -= 4;  // offsets below are from the start of the file
    header.height = LoadU32LE(b + 12);
    header.width = LoadU32LE(b + 16);
    header.depth = LoadU32LE(b + 24);
    header.mipMapCount = LoadU32LE(b + 28);
    header.pixelFlags = LoadU32LE(b + 80);
    header.fourCC = LoadU32LE(b + 84);
    header.masks.bitCount = LoadU32LE(b + 88);
    header.masks.red = LoadU32LE(b + 92);
    header.masks.green = LoadU32LE(b + 96);
    header.masks.blue = LoadU32LE(b + 100);
    // Without an alpha flag the mask field is ignored, whatever it holds. ClassifyMasked then sees
    // no alpha and delivers 3 components for colour, or 1 for grey.
    header.masks.alpha = (header.pixelFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) != 0
                             ? LoadU32LE(b + 104)
                             : 0;
    header.masks.luminance = (header.pixelFlags & DDPF_LUMINANCE) != 0;
    header.caps2 = LoadU32LE(b + 112);
    // The FourCC alone decides this; DDPF_FOURCC need not be set. The fields read from the second
    // header are filled only in this case.
    header.dx10 = header.fourCC == FourCC("DX10");
    header.dataOffset = DDS_HEADER_BYTES;
    if (header.dx10) {
        const std::uint8_t* x = input.Take(DDS_DX10_BYTES);
        if (x == nullptr) return false;
        header.dxgiFormat = LoadU32LE(x);
        header.dimension = LoadU32LE(x + 4);
        header.miscFlag = LoadU32LE(x + 8);
        header.arraySize = LoadU32LE(x + 12);
        header.dataOffset += DDS_DX10_BYTES;
    }
    if (cut != nullptr) *cut = false;
    return true;
}

// The order of the tests decides how mixed headers are read: the S3TC codes first, then DX10,
// other FourCCs, the refused flag kinds, and plain masks last. A refused format comes back with a
// name and a reason.
DdsPixelFormat ClassifyDdsPixelFormat(const DdsHeader& h) {
    DdsPixelFormat out;
    // The three S3TC FourCCs are read whatever the flags say, as they always were.
    const std::uint32_t kinds[][2] = {{FourCC("DXT1"), IMAGE_DXT1},
                                      {FourCC("DXT3"), IMAGE_DXT3},
                                      {FourCC("DXT5"), IMAGE_DXT5}};
    for (const auto& k : kinds) {
        if (h.fourCC == k[0]) {
            out.data = DdsData::Blocks;
            out.dxtKind = k[1];
            out.components = k[1] == IMAGE_DXT1 ? 3 : 4;
            char text[5];
            if (FourCCText(h.fourCC, text)) std::snprintf(out.name, sizeof out.name, "%s", text);
            return out;
        }
    }
    // This must precede the general FourCC branch, which would report "DX10" as an unsupported
    // code.
    if (h.dx10) {
        ClassifyDx10(h, out);
        return out;
    }
    const std::uint32_t flags = h.pixelFlags;
    // The four BC4 and BC5 codes are accepted even without the flag. Any other value in the field
    // counts only when DDPF_FOURCC is set, so leftover bytes there do not hide valid masks.
    if (h.fourCC == FourCC("ATI1") || h.fourCC == FourCC("BC4U") || h.fourCC == FourCC("ATI2") ||
        h.fourCC == FourCC("BC5U") || (flags & DDPF_FOURCC) != 0) {
        ClassifyFourCC(h, out);
        return out;
    }
    // Tested before the masks, so a header that also sets the RGB flag is refused and not read as
    // colour. The same holds for YUV below.
    if ((flags & DDPF_BUMPDUDV) != 0) {
        std::snprintf(out.name, sizeof out.name, "bump du/dv");
        std::snprintf(out.reason, sizeof out.reason, "bump du/dv pixels are not supported");
        return out;
    }
    if ((flags & DDPF_YUV) != 0) {
        std::snprintf(out.name, sizeof out.name, "YUV");
        std::snprintf(out.reason, sizeof out.reason, "YUV pixels are not supported");
        return out;
    }
    if ((flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)) == 0) {
        std::snprintf(out.name, sizeof out.name, "pixel format flags 0x%08X", flags);
        std::snprintf(out.reason, sizeof out.reason,
                      "the pixel format has neither a FourCC nor masks (flags 0x%08X)", flags);
        return out;
    }
    DdsMasks masks = h.masks;
    // For alpha alone, leftover colour masks are dropped, since they could overlap the alpha mask
    // or wrongly show up in the name.
    if ((flags & (DDPF_RGB | DDPF_LUMINANCE)) == 0) masks.red = masks.green = masks.blue = 0;
    // Grey uses only the red mask. A header that repeats the same mask for red, green and blue,
    // such as 0xFF three times, would otherwise fail the overlap test in ValidMasks.
    if (masks.luminance) masks.green = masks.blue = 0;
    ClassifyMasked(masks, "uncompressed ", out);
    return out;
}

// The text stays empty when the file cannot be read or has no complete DDS header. Formats that
// are refused for decoding are described all the same, because the classification names them too.
void DescribeDdsFile(const char* path, char* text, std::size_t textSize) {
    if (text == nullptr || textSize == 0) return;
    text[0] = '\0';
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != IMAGE_OK) return;
    DdsHeader header;
    if (!ParseDdsHeader(bytes.data(), bytes.size(), header, nullptr)) return;
    const DdsPixelFormat format = ClassifyDdsPixelFormat(header);
    // Counts of 0 and 1 both mean there is nothing to add to the name. Text longer than the buffer
    // is cut and still terminated.
    if (header.mipMapCount > 1) {
        std::snprintf(text, textSize, "%s, %u levels", format.name, header.mipMapCount);
    } else {
        std::snprintf(text, textSize, "%s", format.name);
    }
}
