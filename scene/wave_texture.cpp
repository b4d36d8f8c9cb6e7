// The water's wave normal map: a procedural texture the Renderer remakes from animated noise.
#include "gl/renderer.h"
#include "math/noise.h"
#include "scene/scene.h"

namespace scene {

int AddWaveTexture(Renderer& renderer) {
    return renderer.AddProceduralTexture(GenerateNoiseNormalMap);
}

}  // namespace scene
