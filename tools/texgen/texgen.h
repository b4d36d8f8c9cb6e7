// texgen: the generator of the demo's twelve texture files.
//
// GenerateTextures(dir) writes into `dir` (created if missing, parents included) the colour maps
// floor4.dds, Wood.dds, wooddecoration1.dds, Fieldstone.dds and picture3.dds (512 x 512 DXT1 with
// the whole mipmap chain), their grey height maps floor4Bump.png ... picture3Bump.png (512 x 512,
// 8-bit, bright is high, laid out like the colour map), the font font2.dds (512 x 512 DXT5 with the
// chain: a 16 x 16 grid of 32-pixel cells, white glyphs whose alpha is their coverage) and the
// light sprite Corona2.png (128 x 128 RGB).
//
// Everything comes from procedural descriptions in this folder, with one exception: the font is
// rasterised by FreeType from the system's DejaVu Sans Mono Bold. The output is the same bytes on
// every run (integer hashing in place of random numbers, one fixed compressor setting, no clock);
// the files are independent and made concurrently, which does not change any byte.
//
// The result is TEXGEN_OK or the code of the first failure; a message naming the file goes to
// stderr. Files written before a failure stay in place.
#pragma once

constexpr int TEXGEN_OK = 0;
constexpr int TEXGEN_CANNOT_CREATE_DIR = 1;  // the output folder could not be made
constexpr int TEXGEN_FONT_FAILED = 3;        // the system font could not be loaded or rendered
constexpr int TEXGEN_CANNOT_WRITE = 4;       // a file could not be written completely
// (2 is left to the program's usage error: the program exits with these codes.)

// The names of the files GenerateTextures writes, in writing order.
constexpr int TEXGEN_FILE_COUNT = 12;
extern const char* const TEXGEN_FILE_NAMES[TEXGEN_FILE_COUNT];

int GenerateTextures(const char* dir);
