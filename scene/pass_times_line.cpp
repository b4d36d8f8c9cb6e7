// The overlay line of per-pass times (T): the last second's milliseconds per frame of each pass,
// in small glyphs under the frame-rate counter.
#include <GL/gl.h>

#include <string>

#include "gl/renderer.h"
#include "scene/scene.h"

namespace scene {

void DrawPassTimesLine(Renderer& renderer, int fontTexture, const std::string& text) {
    glColor3f(1, 1, 1);
    renderer.texture[0] = fontTexture;
    renderer.SetBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    renderer.Apply();
    DrawOverlayText(text.c_str(), 0.02f, 0.06f, 0.013f, 0.025f);
}

}  // namespace scene
