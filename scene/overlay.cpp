// The overlay: text from the 16 x 16 glyph grid, the frame-rate counter and its history, the
// per-pass times line and the render-texture previews.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "gl/renderer.h"
#include "scene/scene.h"

void DrawOverlayText(const char* text, float x, float y, float glyphWidth, float glyphHeight) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, 1, -1);

    constexpr float kCell = 0.0625f;  // one of 16 cells across the texture
    const float startX = x;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '\n') {
            x = startX;
            y += glyphHeight;
            continue;
        }
        const float s0 = static_cast<float>(*c % 16) * kCell;
        const float t0 = static_cast<float>(*c / 16) * kCell;
        const float s1 = s0 + kCell;
        const float t1 = t0 + kCell;
        glBegin(GL_QUADS);
        glTexCoord2f(s0, t0);
        glVertex2f(x, y);
        glTexCoord2f(s1, t0);
        glVertex2f(x + glyphWidth, y);
        glTexCoord2f(s1, t1);
        glVertex2f(x + glyphWidth, y + glyphHeight);
        glTexCoord2f(s0, t1);
        glVertex2f(x, y + glyphHeight);
        glEnd();
        x += glyphWidth;
    }
}

void FrameRateHistory::Add(float sample) {
    for (int i = 0; i < 7; ++i) samples[i] = samples[i + 1];
    samples[7] = sample;
}

std::string FrameRateHistory::Text() const {
    // The average of the eight entries to the nearest integer. A sample that is not finite (the
    // first frame's, with a frame time of 0) counts as 0, so the text stays a plain integer.
    float sum = 0.0f;
    for (float sample : samples) {
        if (std::isfinite(sample)) sum += sample;
    }
    const float average = sum * 0.125f + 0.5f;
    const int value = !(average < 2147483520.0f) ? 2147483647 : average <= 0.0f ? 0 : static_cast<int>(average);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

namespace scene {

namespace {

// White text from the font on unit 0, blended by the font's alpha.
void DrawFontText(Renderer& renderer, int fontTexture, const std::string& text, float x, float y,
                  float glyphWidth, float glyphHeight) {
    glColor3f(1, 1, 1);
    renderer.texture[0] = fontTexture;
    renderer.SetBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    renderer.Apply();
    DrawOverlayText(text.c_str(), x, y, glyphWidth, glyphHeight);
}

}  // namespace

void DrawCounter(Renderer& renderer, int fontTexture, const std::string& text) {
    DrawFontText(renderer, fontTexture, text, 0.02f, 0.02f, 0.03f, 0.03f);
}

// The per-pass times (T) in narrower glyphs under the counter, so that figures of three digits
// still fit the width.
void DrawPassTimesLine(Renderer& renderer, int fontTexture, const std::string& text) {
    DrawFontText(renderer, fontTexture, text, 0.02f, 0.06f, 0.013f, 0.025f);
}

void DrawPreviews(Renderer& renderer, int refractionTexture, int reflectionTexture, int waveTexture) {
    // Previews in overlay space; the render textures' first row is their bottom, so t runs up.
    struct Preview {
        int texture;
        float left, top, right, bottom;
    };
    const Preview previews[3] = {{refractionTexture, 0.01f, 0.85f, 0.14f, 0.99f},
                                 {reflectionTexture, 0.16f, 0.85f, 0.29f, 0.99f},
                                 {waveTexture, 0.85f, 0.8f, 0.99f, 0.99f}};
    glColor3f(1, 1, 1);
    for (const Preview& p : previews) {
        renderer.texture[0] = p.texture;
        renderer.Apply();
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(p.left, p.top);
        glTexCoord2f(1, 1);
        glVertex2f(p.right, p.top);
        glTexCoord2f(1, 0);
        glVertex2f(p.right, p.bottom);
        glTexCoord2f(0, 0);
        glVertex2f(p.left, p.bottom);
        glEnd();
    }
}

}  // namespace scene
