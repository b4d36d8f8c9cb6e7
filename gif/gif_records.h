// The records of a GIF file: a tree that mirrors the file's syntax one to one, and the
// operations that create, destroy, read, write and print it.
//
// A GifFile holds its 6-byte signature and version, the logical screen (with the global colour
// table) and the blocks in file order: pictures (descriptor, local colour table, decoded rows of
// colour indices) and extensions (label and raw sub-blocks). Nothing is interpreted: graphic
// control, comment and application extensions stay raw bytes. Every record owns what its
// pointers refer to, and all of it comes from the allocation table (app_alloc.h).
//
// Reading never fails: a byte read past the end of the stream counts as 0, so a damaged or cut
// file ends the block list at the next introducer, and damaged image data leaves zeros in the
// rows. The caller tells a file of another kind by the header ("GIF" or not).
#pragma once

#include <cstdint>
#include <cstdio>

// A colour word: in memory order a first byte (0, unused), red, green, blue; as a little-endian
// word red is bits 8-15, green 16-23, blue 24-31.
using GifColour = std::uint32_t;

inline GifColour GifRGB(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) << 8 | (green & 0xFFu) << 16 | (blue & 0xFFu) << 24;
}
inline GifColour GifColourBytes(unsigned first, unsigned red, unsigned green, unsigned blue) {
    return (first & 0xFFu) | GifRGB(red, green, blue);
}
inline unsigned GifRed(GifColour c) { return (c >> 8) & 0xFFu; }
inline unsigned GifGreen(GifColour c) { return (c >> 16) & 0xFFu; }
inline unsigned GifBlue(GifColour c) { return c >> 24; }

// A colour table.
struct GifPalette {
    std::int32_t length;  // colours (0: empty)
    GifColour* entries;   // `length` colours, or null
};

// The logical screen descriptor and the global colour table.
struct GifScreen {
    std::int32_t width, height;
    std::int32_t has_cmap;    // 1: a global colour table follows
    std::int32_t color_res;   // 1..8
    std::int32_t sorted;      // 0 or 1
    std::int32_t cmap_depth;  // 1..8: the global table has 2^cmap_depth colours
    std::int32_t bgcolour;    // background colour index
    std::int32_t aspect;      // pixel aspect ratio byte, as stored
    GifPalette* palette;      // always present (empty without a global table)
};

// An image descriptor with its pixels.
struct GifPicture {
    std::int32_t left, top, width, height;
    std::int32_t has_cmap;    // 1: a local colour table follows
    std::int32_t interlace;   // 1: rows stored in the four interlace passes
    std::int32_t sorted;
    std::int32_t reserved;    // the descriptor's two reserved bits, as stored
    std::int32_t cmap_depth;  // 1..8 with a local table, else 0
    GifPalette* palette;      // always present (empty without a local table)
    std::uint8_t** rows;      // `height` rows of `width` colour indices from the top, or null
};

// One data sub-block.
struct GifSubBlock {
    std::int32_t size;       // 1..255
    std::uint8_t* content;   // `size` bytes
};

struct GifExtension {
    std::int32_t marker;          // the label, e.g. 0xF9 for graphic control
    std::int32_t num_sub_blocks;
    GifSubBlock** data;           // `num_sub_blocks` sub-blocks, or null
};

constexpr std::int32_t GIF_PICTURE_INTRO = 0x2C;
constexpr std::int32_t GIF_EXTENSION_INTRO = 0x21;
constexpr std::int32_t GIF_TRAILER = 0x3B;

// One block: exactly one of `picture` and `extension` is set in a block a reader keeps.
struct GifBlock {
    std::int32_t intro;  // GIF_PICTURE_INTRO or GIF_EXTENSION_INTRO
    GifPicture* picture;
    GifExtension* extension;
};

struct GifFile {
    char header[8];              // signature and version ("GIF89a"), NUL-terminated
    GifScreen* logical_screen;   // always present
    std::int32_t num_blocks;
    GifBlock** block_list;       // `num_blocks` blocks in file order, or null; no trailer
};

// Pictures whose rows would take more than this many bytes are not decoded (rows stay null and
// the image data is skipped), and neither is any picture once the file's decoded pictures
// together have reached GIF_MAX_FILE_PIXELS: a few bytes of header cannot demand gigabytes.
// A picture of height 0 has no rows either; its image data is skipped all the same, so the
// blocks after it are read.
constexpr std::int64_t GIF_MAX_PICTURE_PIXELS = std::int64_t{1} << 26;
constexpr std::int64_t GIF_MAX_FILE_PIXELS = std::int64_t{1} << 28;

// ---- Whole files ----------------------------------------------------------------------------

// Header "GIF87a", a screen with every field 0 and an empty palette, no blocks.
GifFile* CreateGifFile();
void DestroyGifFile(GifFile* file);

// Fills `file` from the stream: the header, and when it begins with "GIF" the screen, the global
// table and every block up to the trailer (or the first byte that is no introducer). Bytes after
// the trailer are never read.
void ReadGifFile(std::FILE* in, GifFile* file);
// The same, but stops right after the first picture (extensions before it are kept).
void ReadGifToFirstPicture(std::FILE* in, GifFile* file);
// Opens, reads and closes `path`; null if it cannot be opened or its header is not "GIF...".
GifFile* LoadGifFile(const char* path);

// Writes the records in GIF syntax, the trailer last. The image data of each picture is LZW
// coded with a minimum code size wide enough for its colour table and for its largest index.
void WriteGifFile(std::FILE* out, const GifFile* file);
// Creates `path` (nothing happens if that fails), writes `file` unless it is null, closes it.
void SaveGifFile(const char* path, const GifFile* file);

// The records as text, for debugging.
void PrintGifFile(std::FILE* out, const GifFile* file);

// ---- Single records -------------------------------------------------------------------------
// Create gives zeros, an empty palette and null arrays (a sub-block gets `size` zero bytes);
// destroy releases the record and everything it owns (null is ignored); read reads the record at
// the stream's position as the whole-file reader does.

GifSubBlock* CreateGifSubBlock(std::int32_t size);
void DestroyGifSubBlock(GifSubBlock* sub);
GifSubBlock* ReadGifSubBlock(std::FILE* in);  // null for a length byte of 0
void WriteGifSubBlock(std::FILE* out, const GifSubBlock* sub);
void PrintGifSubBlock(std::FILE* out, const GifSubBlock* sub);

GifPalette* CreateGifPalette();
void DestroyGifPalette(GifPalette* palette);
void ReadGifPalette(std::FILE* in, GifPalette* palette);  // `length` colours, set by the caller
void WriteGifPalette(std::FILE* out, const GifPalette* palette);
void PrintGifPalette(std::FILE* out, const GifPalette* palette);

GifScreen* CreateGifScreen();
void DestroyGifScreen(GifScreen* screen);
void ReadGifScreen(std::FILE* in, GifScreen* screen);
void WriteGifScreen(std::FILE* out, const GifScreen* screen);
void PrintGifScreen(std::FILE* out, const GifScreen* screen);

GifPicture* CreateGifPicture();
void DestroyGifPicture(GifPicture* picture);
void ReadGifPicture(std::FILE* in, GifPicture* picture);
// `global` is the screen's table (or null), for the code size of a picture without its own.
void WriteGifPicture(std::FILE* out, const GifPicture* picture, const GifPalette* global);
void PrintGifPicture(std::FILE* out, const GifPicture* picture);

GifExtension* CreateGifExtension();
void DestroyGifExtension(GifExtension* extension);
void ReadGifExtension(std::FILE* in, GifExtension* extension);
void WriteGifExtension(std::FILE* out, const GifExtension* extension);
void PrintGifExtension(std::FILE* out, const GifExtension* extension);

GifBlock* CreateGifBlock();
void DestroyGifBlock(GifBlock* block);
void ReadGifBlock(std::FILE* in, GifBlock* block);  // the introducer and what it introduces
void WriteGifBlock(std::FILE* out, const GifBlock* block, const GifPalette* global);
void PrintGifBlock(std::FILE* out, const GifBlock* block);
