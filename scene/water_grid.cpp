// The water grid's arrays and its draw.
#include "scene/water_grid.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/extensions.h"
#include "scene/scene.h"

namespace {

constexpr int kCell = 32;
constexpr float kWaveScale = 0.0009765625f;  // 1/1024: the wave map once over the pool

}  // namespace

// Each vertex is written in the same order into both arrays, and SetCamera relies on that index to
// find a vertex's x and z. The far edge of one strip is stored again as the near edge of the next.
// The corner (-512, -512) gets wave coordinates (0, 0), and (512, 512) gets (1, 1).
WaterGrid::WaterGrid() {
    m_positions.reserve(kVertices * 3);
    m_waveCoords.reserve(kVertices * 2);
    // z stops short of 512 because each row also writes z + 32, while x includes 512: 33 columns
    // of two vertices make the 66 of kStripVertices.
    for (int z = -512; z < 512; z += kCell) {
        for (int x = -512; x <= 512; x += kCell) {
            for (int w : {z, z + kCell}) {
                const float fx = static_cast<float>(x);
                const float fw = static_cast<float>(w);
                m_positions.insert(m_positions.end(), {fx, 0.0f, fw});
                m_waveCoords.insert(m_waveCoords.end(), {(fx + 512.0f) * kWaveScale, (fw + 512.0f) * kWaveScale});
            }
        }
    }
    // Sized once here, so SetCamera can write in place; until it runs, every weight is 0.
    m_colours.assign(kVertices * 4, 0.0f);
}

void WaterGrid::SetCamera(const Vector3& camera) {
    for (int i = 0; i < kVertices; ++i) {
        const float c = FresnelWeight(camera, m_positions[i * 3], m_positions[i * 3 + 2]);
        float* colour = &m_colours[static_cast<std::size_t>(i) * 4];
        colour[0] = colour[1] = colour[2] = colour[3] = c;
    }
}

void WaterGrid::Draw() const {
    const bool waveCoords = ext::glClientActiveTextureARB != nullptr;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, m_colours.data());
    if (waveCoords) {
        ext::glClientActiveTextureARB(GL_TEXTURE2_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, m_waveCoords.data());
    }
    for (int strip = 0; strip < kStrips; ++strip) {
        // One call per strip, since a single strip over all the rows would join the end of one to
        // the start of the next with stray triangles.
        glDrawArrays(GL_TRIANGLE_STRIP, strip * kStripVertices, kStripVertices);
    }
    if (waveCoords) {
        // The enable belongs to the selected client unit, so it is cleared while unit 2 is still
        // selected.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
