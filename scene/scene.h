// The scene's building blocks besides the room, the views and the passes: the water shader, the
// wave texture, the overlay and its frame-rate text. Nothing here knows the window: every
// function is given the Renderer and the handles it works with.
#pragma once

#include <string>
#include <vector>

#include "math/vector3.h"

class Renderer;

// Draws `text` (bytes up to the NUL) from a 16 x 16 glyph grid bound on unit 0, with (x, y) the
// top-left corner of the first glyph in overlay space: x 0..1 left to right, y 0..1 top to bottom.
// Line feed starts a new line one glyph height lower; every other byte is a drawn, fixed-pitch
// cell. Leaves the identity modelview, the overlay projection and GL_PROJECTION as matrix mode.
void DrawOverlayText(const char* text, float x, float y, float glyphWidth, float glyphHeight);

// The water's per-vertex Fresnel weight for the vertex (x, 0, z): the cosine of the angle between
// the view ray and the vertical (FastInvSqrt's precision); 1 when the camera is under the water.
float FresnelWeight(const Vector3& camera, float x, float z);

// The frame-rate overlay's history of the last eight samples, oldest first.
struct FrameRateHistory {
    float samples[8] = {};

    // Shifts the history by one and stores the sample of this frame.
    void Add(float sample);
    // The average of the eight samples to the nearest integer, as "%d" text; samples that are
    // not finite (the first frame's) count as 0.
    std::string Text() const;
};

namespace scene {

// Adds the water's wave normal map, remade from animated noise whenever the Renderer updates
// its procedural textures (GenerateNoiseNormalMap), and returns its handle.
int AddWaveTexture(Renderer& renderer);

// Records the water shader (GL_ATI_fragment_shader) and returns its handle. Unit 0 carries the
// fragment's projective screen position, unit 1 the reflection, unit 2 the wave normal map; the
// tinted refraction and the reflection are mixed by the vertex colour.
// Without GL_ATI_fragment_shader but with GL_ARB_fragment_program it records the same
// arithmetic as an ARB program instead (RecordWaterProgramARB).
int RecordWaterShader(Renderer& renderer);
int RecordWaterProgramARB(Renderer& renderer);

// The frame-rate text in white at the top left, blended by the font's alpha; leaves the overlay
// space of DrawOverlayText.
void DrawCounter(Renderer& renderer, int fontTexture, const std::string& text);
// A line of small glyphs under the counter (the per-pass times).
void DrawPassTimesLine(Renderer& renderer, int fontTexture, const std::string& text);
// The three texture previews along the bottom, in overlay space, upright.
void DrawPreviews(Renderer& renderer, int refractionTexture, int reflectionTexture, int waveTexture);

}  // namespace scene
