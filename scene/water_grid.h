// The water's grid as vertex arrays: 32 triangle strips of 66 vertices over the room's square
// (x and z from -512 to 512 in cells of 32), each strip alternating (x, z) and (x, z + 32) from
// x = -512 to 512. Positions and wave-map coordinates are made once; the per-vertex Fresnel
// weights are written for each frame's camera.
#pragma once

#include <vector>

#include "math/vector3.h"

class WaterGrid {
public:
    static constexpr int kStrips = 32;
    static constexpr int kStripVertices = 66;
    static constexpr int kVertices = kStrips * kStripVertices;

    WaterGrid();

    // Every vertex's colour becomes (c, c, c, c) with c its FresnelWeight seen from `camera`.
    void SetCamera(const Vector3& camera);
    // Draws the strips: positions, colours, and the wave coordinates on unit 2 (when the driver
    // has glClientActiveTextureARB). Leaves every client array disabled and unit 0 the client
    // unit.
    void Draw() const;

    const std::vector<float>& Positions() const { return m_positions; }  // x, 0, z per vertex
    const std::vector<float>& WaveCoords() const { return m_waveCoords; }  // s, t per vertex
    const std::vector<float>& Colours() const { return m_colours; }  // c, c, c, c per vertex

private:
    std::vector<float> m_positions;
    std::vector<float> m_waveCoords;
    std::vector<float> m_colours;
};
