// Helpers of the scene that need no frame window: the overlay text, the frame-rate text and
// the texture paths.
#pragma once

#include <string>
#include <vector>

#include "math/vector3.h"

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

// Where a texture named like "..\Textures\floor4.dds" is looked for, in this order: as given,
// relative to the working directory; then the same relative to the program's own directory,
// unless that is the working directory; then in the installed data beside the program's folder
// (P/bin/waterroom looks in P/share/waterroom/Textures/). An absolute name is the only one.
std::vector<std::string> TexturePathCandidates(const char* path);

// The first candidate that exists; else the first one (the load then fails and is reported).
std::string ResolveTexturePath(const char* path);

// The one stderr line for a texture that could not be loaded: the file found but unreadable, or
// every path looked at when there was none.
std::string TextureLoadFailure(const char* path);
