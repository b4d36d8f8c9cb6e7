// ReadDDS: DDS files as compressed or plain images (readers.h has the contract).
//
// dds_format.cpp reads the header and says what the pixel format is; this file checks the file's
// layout (one 2D image, or the first face of a cube map), works out how many whole levels the file
// holds and hands them on: S3TC blocks unchanged, masked pixels converted (dds_pixel_formats.cpp),
// BC4 and BC5 decoded (bc45.cpp). Every level is checked against the bytes the file holds and
// against the limits before anything is allocated; every byte handed on was read from the file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/bc45.h"
#include "image/byte_reader.h"
#include "image/dds_format.h"
#include "image/dds_pixel_formats.h"
#include "image/dxt.h"
#include "image/failure_reason.h"
#include "image/mipmap.h"
#include "image/readers.h"

namespace {

constexpr std::uint32_t DDSCAPS2_VOLUME = 0x200000u;
constexpr std::uint32_t DDS_DIMENSION_TEXTURE1D = 2;
constexpr std::uint32_t DDS_DIMENSION_TEXTURE2D = 3;
constexpr std::uint32_t DDS_DIMENSION_TEXTURE3D = 4;
constexpr std::uint32_t DDS_RESOURCE_MISC_TEXTURECUBE = 0x4u;

// Refuses what is not one 2D image: volumes, 1D textures, arrays and DX10 cube maps (a cube map
// with the old header is read as its first face, as it always was). IMAGE_OK when it is one.
int CheckLayout(const DdsHeader& h) {
    if (((h.caps2 & DDSCAPS2_VOLUME) != 0 && h.depth > 1) ||
        (h.dx10 && h.dimension == DDS_DIMENSION_TEXTURE3D)) {
        SetImageFailureReason("volume textures are not supported");
        return IMAGE_UNSUPPORTED;
    }
    if (!h.dx10) return IMAGE_OK;
    if (h.dimension == DDS_DIMENSION_TEXTURE1D) {
        SetImageFailureReason("1D textures are not supported");
        return IMAGE_UNSUPPORTED;
    }
    if (h.dimension != DDS_DIMENSION_TEXTURE2D) {
        SetImageFailureReason("DX10 resource dimension %u is not a texture", h.dimension);
        return IMAGE_UNSUPPORTED;
    }
    if ((h.miscFlag & DDS_RESOURCE_MISC_TEXTURECUBE) != 0) {
        SetImageFailureReason("cube maps are read by TextureCube, not as one image");
        return IMAGE_UNSUPPORTED;
    }
    if (h.arraySize > 1) {
        SetImageFailureReason("texture arrays (%u images) are not supported", h.arraySize);
        return IMAGE_UNSUPPORTED;
    }
    return IMAGE_OK;
}

// Bytes one level takes in the file and in the delivered buffer.
struct LevelSizes {
    const DdsPixelFormat& format;

    std::size_t InFile(std::uint32_t w, std::uint32_t h) const {
        switch (format.data) {
            case DdsData::Blocks: return DxtLevelBytes(w, h, format.dxtKind);
            case DdsData::Masked:
                return PlainImageBytes(w, h, static_cast<std::int32_t>(format.masks.bitCount / 8));
            case DdsData::BC4: return DxtLevelBytes(w, h, IMAGE_DXT1);  // 8-byte blocks
            case DdsData::BC5: return DxtLevelBytes(w, h, IMAGE_DXT5);  // 16-byte blocks
            case DdsData::Refused: break;
        }
        return 0;
    }
    std::size_t Delivered(std::uint32_t w, std::uint32_t h) const {
        if (format.data == DdsData::Blocks) return InFile(w, h);
        return PlainImageBytes(w, h, format.components);
    }
};

// How many whole levels to take: the whole chain down to 1 x 1 when the header declares more than
// one level and the file holds all of it (whatever the count says); otherwise as many whole levels
// as the file holds, at most as many as it declares. 0 when level 0 is not there whole (`*tooLarge`
// when it is beyond the limits rather than missing).
struct Plan {
    std::uint32_t levels = 0;
    std::size_t fileBytes = 0;
    std::size_t deliveredBytes = 0;
    bool tooLarge = false;
};

Plan PlanLevels(const DdsHeader& h, const LevelSizes& sizes, std::size_t available,
                const ReadLimits& limits) {
    Plan plan;
    const std::uint32_t all = MipLevelCount(h.width, h.height);
    const std::uint32_t wanted = h.mipMapCount > 1 ? all : 1;
    std::uint32_t w = h.width, ht = h.height;
    for (std::uint32_t level = 0; level < wanted; ++level) {
        const std::size_t inFile = sizes.InFile(w, ht);
        const std::size_t delivered = sizes.Delivered(w, ht);
        std::size_t fileTotal = 0, deliveredTotal = 0;
        if (inFile == 0 || delivered == 0 ||
            __builtin_add_overflow(plan.fileBytes, inFile, &fileTotal) ||
            __builtin_add_overflow(plan.deliveredBytes, delivered, &deliveredTotal) ||
            deliveredTotal > limits.maxBytes) {
            plan.tooLarge = level == 0;
            break;
        }
        if (fileTotal > available) break;
        plan.levels = level + 1;
        plan.fileBytes = fileTotal;
        plan.deliveredBytes = deliveredTotal;
        w = MipLevelSide(w);
        ht = MipLevelSide(ht);
    }
    if (plan.levels > 1 && plan.levels < all && plan.levels > h.mipMapCount) {
        // Never more levels than declared when the chain is not whole.
        Plan capped;
        capped.levels = h.mipMapCount;
        w = h.width;
        ht = h.height;
        for (std::uint32_t level = 0; level < capped.levels; ++level) {
            capped.fileBytes += sizes.InFile(w, ht);
            capped.deliveredBytes += sizes.Delivered(w, ht);
            w = MipLevelSide(w);
            ht = MipLevelSide(ht);
        }
        return capped;
    }
    return plan;
}

// The delivered buffer: blocks copied, pixels converted, BC4/BC5 decoded, level after level.
void FillLevels(unsigned char* out, const std::uint8_t* in, const DdsHeader& h,
                const DdsPixelFormat& format, const LevelSizes& sizes, std::uint32_t levels) {
    std::uint32_t w = h.width, ht = h.height;
    for (std::uint32_t level = 0; level < levels; ++level) {
        switch (format.data) {
            case DdsData::Blocks: std::memcpy(out, in, sizes.InFile(w, ht)); break;
            case DdsData::Masked:
                ConvertMaskedLevel(out, in, w, ht, format.masks, format.components);
                break;
            case DdsData::BC4: DecodeBC4Level(out, in, w, ht); break;
            case DdsData::BC5: DecodeBC5Level(out, in, w, ht); break;
            case DdsData::Refused: return;
        }
        in += sizes.InFile(w, ht);
        out += sizes.Delivered(w, ht);
        w = MipLevelSide(w);
        ht = MipLevelSide(ht);
    }
}

}  // namespace

int ReadDDSBytes(const std::uint8_t* data, std::size_t size, unsigned char*& pixels,
                 std::uint32_t& width, std::uint32_t& height, std::int32_t& components,
                 std::uint32_t& format, const ReadLimits& limits) {
    if (data == nullptr) size = 0;
    DdsHeader h;
    bool cut = false;
    if (!ParseDdsHeader(data, size, h, &cut)) {
        if (!cut) {
            SetImageFailureReason("not a DDS file (it does not start with \"DDS \")");
            return IMAGE_UNSUPPORTED;
        }
        SetImageFailureReason(size < DDS_HEADER_BYTES ? "the header is cut short"
                                                      : "the DX10 header is cut short");
        return IMAGE_DECODE_FAILED;
    }
    width = h.width;
    height = h.height;
    components = h.fourCC == 0x31545844u ? 3 : 4;  // "DXT1"; written before the format is known

    const DdsPixelFormat pixelFormat = ClassifyDdsPixelFormat(h);
    if (pixelFormat.data == DdsData::Refused) {
        SetImageFailureReason("%s", pixelFormat.reason);
        return IMAGE_UNSUPPORTED;
    }
    if (const int layout = CheckLayout(h)) return layout;
    if (h.width == 0 || h.height == 0) {
        SetImageFailureReason("a side of 0 (%u x %u)", h.width, h.height);
        return IMAGE_DECODE_FAILED;
    }
    if (h.width > limits.maxSide || h.height > limits.maxSide) {
        SetImageFailureReason("%u x %u is larger than the %u pixels a side taken", h.width,
                              h.height, limits.maxSide);
        return IMAGE_UNSUPPORTED;
    }

    const LevelSizes sizes{pixelFormat};
    const Plan plan = PlanLevels(h, sizes, size - h.dataOffset, limits);
    if (plan.levels == 0) {
        if (plan.tooLarge) {
            SetImageFailureReason("%u x %u %s needs more than the %zu bytes taken", h.width,
                                  h.height, pixelFormat.name, limits.maxBytes);
            return IMAGE_UNSUPPORTED;
        }
        SetImageFailureReason("the file holds %zu bytes of image data, level 0 needs %zu",
                              size - h.dataOffset, sizes.InFile(h.width, h.height));
        return IMAGE_DECODE_FAILED;
    }

    auto* buffer = static_cast<unsigned char*>(std::malloc(plan.deliveredBytes));
    if (buffer == nullptr) {
        SetImageFailureReason("out of memory for %zu bytes", plan.deliveredBytes);
        return IMAGE_DECODE_FAILED;
    }
    FillLevels(buffer, data + h.dataOffset, h, pixelFormat, sizes, plan.levels);

    const std::uint32_t kind = pixelFormat.data == DdsData::Blocks ? pixelFormat.dxtKind
                                                                   : IMAGE_PLAIN;
    const bool whole = h.mipMapCount > 1 && plan.levels == MipLevelCount(h.width, h.height);
    pixels = buffer;
    components = pixelFormat.components;
    format = whole ? (kind | IMAGE_HAS_MIPMAPS) : WithPartialLevels(kind, plan.levels);
    return IMAGE_OK;
}

int ReadDDS(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    std::vector<std::uint8_t> bytes;
    const int read = ReadWholeFile(path, bytes);
    if (read != IMAGE_OK) return read;
    return ReadDDSBytes(bytes.data(), bytes.size(), pixels, width, height, components, format);
}
