#include <GL/gl.h>

#include <cmath>
#include <cstdio>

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
