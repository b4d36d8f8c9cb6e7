// Software decoding of S3TC (DXT1, DXT3, DXT5) block data into plain pixels. No GL here: the
// command-line tools link this file without a GL library.
//
// Blocks are laid out as image/image.h says (DDS order, 8 bytes per DXT1 block, 16 per DXT3/DXT5
// block, optionally the whole chain down to 1 x 1). Each 4 x 4 block decodes as follows:
//   - colour0, colour1: 16-bit little-endian RGB 5:6:5, widened by shifting alone (red
//     (c >> 11) << 3, green ((c >> 5) & 63) << 2, blue (c & 31) << 3, so 31 gives 248);
//   - four-colour mode (colour0 > colour1, and always for DXT3 and DXT5): colour 2 is
//     (2 c0 + c1 + 1) / 3 and colour 3 (c0 + 2 c1 + 1) / 3 per channel; three-colour mode (DXT1
//     with colour0 <= colour1): colour 2 is (c0 + c1 + 1) / 2 and colour 3 black;
//   - 2-bit colour indices, one byte per row from the top, lowest bits leftmost;
//   - alpha (written only when `components` is 4): DXT1 255, or 0 for index 3 in three-colour
//     mode; DXT3 the explicit 4-bit value shifted left by 4 (15 gives 240); DXT5 the 3-bit index
//     into alpha0, alpha1 and six values between them ((8 - i) a0 + (i - 1) a1) / 7 when
//     alpha0 > alpha1, else four values ((6 - i) a0 + (i - 1) a1) / 5 and then 0 and 255.
// Blocks at the right and bottom edges of levels whose sides are not multiples of 4 write only the
// pixels that exist.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes per block of a kind (IMAGE_DXT1: 8, IMAGE_DXT3/IMAGE_DXT5: 16), 0 for any other kind.
std::size_t DxtBlockBytes(std::uint32_t kind);

// Bytes of one level: ((w + 3) / 4) x ((h + 3) / 4) x block bytes. 0 for a zero side, a kind that
// is not compressed, or overflow.
std::size_t DxtLevelBytes(std::uint32_t width, std::uint32_t height, std::uint32_t kind);

// Bytes the buffer of a compressed image holds: level 0, with IMAGE_HAS_MIPMAPS in `format`
// every level down to 1 x 1, and for a chain held in part (image.h) the levels it counts. 0 when
// DxtLevelBytes would be 0 or the sum overflows.
std::size_t DxtDataBytes(std::uint32_t width, std::uint32_t height, std::uint32_t format);

// Decodes one level of `kind` from `source` into `destination` (width x height pixels of
// `components` bytes, rows from the top, no padding) and leaves `source` just after the level's
// blocks. `source` must hold DxtLevelBytes(width, height, kind) bytes. Returns IMAGE_OK, or
// IMAGE_BAD_ARGUMENT (nothing read or written) for a kind that is not compressed, components
// other than 3 and 4, a zero side or null buffers.
int DecodeDXTLevel(unsigned char* destination, const unsigned char*& source, std::uint32_t width,
                   std::uint32_t height, std::int32_t components, std::uint32_t kind);

// Replaces a compressed image by plain pixels of `components` (3 or 4) bytes: level 0, and with
// IMAGE_HAS_MIPMAPS (or the levels of a chain held in part) every further level right behind it.
// The new buffer has room for the whole chain (MipChainSize) even when only level 0 is decoded.
// `format` becomes the chain bit alone (or the plain kind with the same count of levels).
// The buffer must hold DxtDataBytes(width, height, format) bytes. Returns IMAGE_OK, or
// IMAGE_BAD_ARGUMENT (nothing changed) for plain or unknown kinds, components other than 3 and 4,
// a zero side, sizes that overflow or a failed allocation.
int DecompressDXT(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, std::uint32_t& format);

// The same for a buffer known to hold `dataBytes` bytes: level 0 must fit (else
// IMAGE_BAD_ARGUMENT, nothing changed); a chain that does not fit whole is not read past the
// buffer: only level 0 is decoded and the chain bit (or count) is cleared.
int DecompressDXT(unsigned char*& pixels, std::uint32_t& width, std::uint32_t& height,
                  std::int32_t& components, std::uint32_t& format, std::size_t dataBytes);
