// Glyph atlas rasterisation with FreeType (see font.h).
#include "tools/texgen/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace texgen {

const char* const FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

namespace {

constexpr int FONT_PIXEL_SIZE = 28;   // em size in pixels: capitals and descenders fill a cell
constexpr long FONT_WIDEN = 0x15999;  // horizontal scale 1.35 in 16.16 fixed point
constexpr int FONT_MARGIN = 1;        // pixels kept empty along each cell side

bool Drawable(int code) { return (code >= 32 && code <= 126) || code >= 160; }

// Copies one rendered glyph bitmap into its cell, clipped to the cell minus its margin.
void BlitGlyph(const FT_Bitmap& bitmap, int left, int top, int cellX, int cellY,
               std::vector<std::uint8_t>& rgba) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < FONT_MARGIN || y >= FONT_CELL - FONT_MARGIN) continue;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + static_cast<int>(column);
            if (x < FONT_MARGIN || x >= FONT_CELL - FONT_MARGIN) continue;
            const std::uint8_t coverage =
                bitmap.buffer[static_cast<long>(row) * bitmap.pitch + static_cast<long>(column)];
            const std::size_t at = (static_cast<std::size_t>(cellY * FONT_CELL + y) * FONT_ATLAS +
                                    static_cast<std::size_t>(cellX * FONT_CELL + x)) *
                                       4 +
                                   3;
            if (coverage > rgba[at]) rgba[at] = coverage;
        }
    }
}

bool RenderGlyphs(FT_Face face, std::vector<std::uint8_t>& rgba) {
    if (FT_Set_Pixel_Sizes(face, 0, FONT_PIXEL_SIZE) != 0) return false;
    FT_Matrix widen = {FONT_WIDEN, 0, 0, 0x10000};
    FT_Set_Transform(face, &widen, nullptr);
    // The box from the top of the capitals to the bottom of the descenders, centred in the cell;
    // accents above capitals may lose their top pixel or two, which the overlay never shows.
    const FT_UInt capital = FT_Get_Char_Index(face, 'H');
    if (capital == 0 || FT_Load_Glyph(face, capital, FT_LOAD_DEFAULT) != 0) return false;
    const long capHeight = (face->glyph->metrics.horiBearingY + 32) >> 6;
    const long descender = (-face->size->metrics.descender + 32) >> 6;
    const long baseline = (FONT_CELL - (capHeight + descender)) / 2 + capHeight;
    for (int code = 0; code < 256; ++code) {
        if (!Drawable(code)) continue;
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        // Centre the (widened) advance box horizontally.
        const long advance = slot->advance.x >> 6;
        const long penX = (FONT_CELL - advance) / 2;
        BlitGlyph(slot->bitmap, static_cast<int>(penX + slot->bitmap_left),
                  static_cast<int>(baseline - slot->bitmap_top), code % 16, code / 16, rgba);
    }
    return true;
}

}  // namespace

bool RenderFontAtlas(const char* fontPath, std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<std::size_t>(FONT_ATLAS) * FONT_ATLAS * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, fontPath, 0, &face) == 0;
    if (ok) {
        ok = RenderGlyphs(face, rgba);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace texgen
