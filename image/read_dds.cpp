// ReadDDS: DDS files as compressed or plain images (readers.h has the contract).
//
// dds_format.cpp reads the header and says what the pixel format is; this file checks the file's
// layout (one 2D image, or the first face of a cube map), works out how many whole levels the file
// holds and hands them on: S3TC blocks unchanged, masked pixels converted (dds_pixel_formats.cpp),
// BC4 and BC5 decoded (bc45.cpp). Every level is checked against the bytes the file holds and
// against the limits before anything is allocated; every byte handed on was read from the file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "image/bc45.h"
#include "image/byte_reader.h"
#include "image/dds_format.h"
#include "image/dds_pixel_formats.h"
#include "image/dxt.h"
#include "image/failure_reason.h"
#include "image/file_input.h"
#include "image/mipmap.h"
#include "image/image_fields.h"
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

namespace {

// What the headers say and how much of the file to take.
struct DdsLayout {
    DdsHeader header;
    DdsPixelFormat pixelFormat;
    Plan plan;
};

// Everything the reader checks before it touches the image data: `head` holds the file's first
// `headBytes` bytes (all of its headers, when the file has them) and `fileSize` is the size of the
// whole file. IMAGE_OK with `layout` filled in, or the reader's failure code and reason.
int LayOutDds(const std::uint8_t* head, std::size_t headBytes, std::size_t fileSize, Image& image,
              const ReadLimits& limits, DdsLayout& layout) {
    DdsHeader& h = layout.header;
    bool cut = false;
    if (!ParseDdsHeader(head, headBytes, h, &cut)) {
        if (!cut) {
            SetImageFailureReason("not a DDS file (it does not start with \"DDS \")");
            return IMAGE_UNSUPPORTED;
        }
        SetImageFailureReason(headBytes < DDS_HEADER_BYTES ? "the header is cut short"
                                                           : "the DX10 header is cut short");
        return IMAGE_DECODE_FAILED;
    }
    image.width = h.width;
    image.height = h.height;
    // "DXT1"; written before the format is known.
    image.components = h.fourCC == 0x31545844u ? 3 : 4;

    layout.pixelFormat = ClassifyDdsPixelFormat(h);
    const DdsPixelFormat& pixelFormat = layout.pixelFormat;
    if (pixelFormat.data == DdsData::Refused) {
        SetImageFailureReason("%s", pixelFormat.reason);
        return IMAGE_UNSUPPORTED;
    }
    if (const int checked = CheckLayout(h)) return checked;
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
    layout.plan = PlanLevels(h, sizes, fileSize - h.dataOffset, limits);
    if (layout.plan.levels == 0) {
        if (layout.plan.tooLarge) {
            SetImageFailureReason("%u x %u %s needs more than the %zu bytes taken", h.width,
                                  h.height, pixelFormat.name, limits.maxBytes);
            return IMAGE_UNSUPPORTED;
        }
        SetImageFailureReason("the file holds %zu bytes of image data, level 0 needs %zu",
                              fileSize - h.dataOffset, sizes.InFile(h.width, h.height));
        return IMAGE_DECODE_FAILED;
    }
    return IMAGE_OK;
}

unsigned char* AllocateDelivered(const DdsLayout& layout) {
    auto* buffer = static_cast<unsigned char*>(std::malloc(layout.plan.deliveredBytes));
    if (buffer == nullptr) {
        SetImageFailureReason("out of memory for %zu bytes", layout.plan.deliveredBytes);
    }
    return buffer;
}

// Hands the filled buffer over in `image`.
void Deliver(const DdsLayout& layout, unsigned char* buffer, Image& image) {
    const DdsHeader& h = layout.header;
    const DdsPixelFormat& pixelFormat = layout.pixelFormat;
    const std::uint32_t kind = pixelFormat.data == DdsData::Blocks ? pixelFormat.dxtKind
                                                                   : IMAGE_PLAIN;
    const bool whole = h.mipMapCount > 1 && layout.plan.levels == MipLevelCount(h.width, h.height);
    image.pixels = buffer;
    image.components = pixelFormat.components;
    image.format =
        whole ? (kind | IMAGE_HAS_MIPMAPS) : WithPartialLevels(kind, layout.plan.levels);
}

}  // namespace

int ReadDDSBytes(const std::uint8_t* data, std::size_t size, Image& image,
                 const ReadLimits& limits) {
    if (data == nullptr) size = 0;
    DdsLayout layout;
    if (const int laid = LayOutDds(data, size, size, image, limits, layout)) return laid;
    unsigned char* buffer = AllocateDelivered(layout);
    if (buffer == nullptr) return IMAGE_DECODE_FAILED;
    FillLevels(buffer, data + layout.header.dataOffset, layout.header, layout.pixelFormat,
               LevelSizes{layout.pixelFormat}, layout.plan.levels);
    Deliver(layout, buffer, image);
    return IMAGE_OK;
}

// The headers first; then the levels' bytes, straight into the delivered buffer where they go on
// as they lie in the file (S3TC blocks), else into a scratch buffer that is then converted. The
// same results as ReadDDSBytes over the whole file.
int ReadDDSFile(const char* path, Image& image) {
    ImageFileInput file;
    if (const int opened = file.Open(path)) return opened;
    std::uint8_t head[DDS_HEADER_BYTES + DDS_DX10_BYTES];
    std::size_t headBytes = 0;
    if (!file.Read(head, sizeof head, headBytes)) return IMAGE_DECODE_FAILED;
    DdsLayout layout;
    const int laid =
        LayOutDds(head, headBytes, file.Size(), image, IMAGE_READ_DEFAULT_LIMITS, layout);
    if (laid != IMAGE_OK) return laid;

    unsigned char* buffer = AllocateDelivered(layout);
    if (buffer == nullptr) return IMAGE_DECODE_FAILED;
    const bool asTheyLie = layout.pixelFormat.data == DdsData::Blocks;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> scratch{nullptr, &std::free};
    if (!asTheyLie) {
        scratch.reset(static_cast<std::uint8_t*>(std::malloc(layout.plan.fileBytes)));
        if (scratch == nullptr) {
            SetImageFailureReason("out of memory for %zu bytes", layout.plan.fileBytes);
            std::free(buffer);
            return IMAGE_DECODE_FAILED;
        }
    }
    std::uint8_t* data = asTheyLie ? buffer : scratch.get();
    // The first bytes of level 0 may have come with the headers.
    const std::size_t offset = layout.header.dataOffset;
    const std::size_t early =
        headBytes > offset ? std::min(headBytes - offset, layout.plan.fileBytes) : 0;
    std::memcpy(data, head + offset, early);
    std::size_t got = 0;
    const bool read = file.Read(data + early, layout.plan.fileBytes - early, got);
    if (!read || early + got < layout.plan.fileBytes) {
        if (read) {  // the file shrank after it was opened
            SetImageFailureReason("the file ended after %zu of %zu bytes of image data",
                                  early + got, layout.plan.fileBytes);
        }
        std::free(buffer);
        return IMAGE_DECODE_FAILED;
    }
    if (!asTheyLie) {
        FillLevels(buffer, data, layout.header, layout.pixelFormat,
                   LevelSizes{layout.pixelFormat}, layout.plan.levels);
    }
    Deliver(layout, buffer, image);
    return IMAGE_OK;
}

int ReadDDS(const char* path, unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
            std::int32_t& components, std::uint32_t& format) {
    return OnImageFields(pixels, width, height, components, format,
                         [path](Image& image) { return ReadDDSFile(path, image); });
}
