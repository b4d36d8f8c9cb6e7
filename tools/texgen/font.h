// The overlay font: a 16 x 16 grid of glyph cells rasterised by FreeType.
//
// RenderFontAtlas draws character code c (0..255, read as ISO 8859-1, so 32..126 are ASCII and
// 160..255 the Latin-1 letters and signs) into the cell at column c % 16, row c / 16, row 0 at the
// top. Codes 0..31 and 127..159 (control codes) stay empty, as do characters the font lacks. Each
// glyph is centred in its cell on a common baseline (capitals and descenders fill the cell's
// height), widened so that the fixed-pitch overlay's square cells are evenly filled, and kept one
// pixel clear of the cell's border so that neighbouring cells do not bleed into each other when
// sampled. The result is RGBA: white everywhere, alpha the coverage.
#pragma once

#include <cstdint>
#include <vector>

namespace texgen {

constexpr int FONT_CELL = 32;               // pixels per cell side
constexpr int FONT_ATLAS = 16 * FONT_CELL;  // pixels per atlas side
extern const char* const FONT_PATH;         // the DejaVu Sans Mono Bold file

// Fills `rgba` with FONT_ATLAS x FONT_ATLAS pixels; false when the font cannot be loaded.
bool RenderFontAtlas(const char* fontPath, std::vector<std::uint8_t>& rgba);

}  // namespace texgen
