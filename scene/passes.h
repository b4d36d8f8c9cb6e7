// The drawing passes: the lit surfaces, the water grid and the light sprites, each given what it
// draws from. Each draw states all it needs in the Renderer's requests and calls Apply; whatever
// it does not request is off.
#pragma once

#include "math/grow_array.h"
#include "math/vector3.h"
#include "scene/light.h"
#include "scene/quad.h"

class Renderer;
class WaterGrid;

namespace scene {

// Quads first to end - 1 lit by both lights: N.L with attenuation from the light-vector volume
// (unit 0) dotted with each quad's normal map (unit 1), times the light's colour; the second
// light screen-blended on.
void DrawLightingPasses(Renderer& renderer, const GrowArray<Quad>& quads, int first, int end, const Lights& lights,
                        int lightVolume);
// The colour maps over the light: colour x (0.2 x alpha + light); underwater without red.
// `whiteTexture` (1 x 1, opaque white) stands on unit 1 where the lighting passes had a normal map.
void DrawBasePass(Renderer& renderer, const GrowArray<Quad>& quads, int first, int end, bool underwater,
                  int whiteTexture);
// One group of the room, both lights and then the colour.
void DrawSurfaces(Renderer& renderer, const GrowArray<Quad>& quads, const Lights& lights, int lightVolume,
                  int whiteTexture, bool underwater, bool upperGroup);

// What the water is drawn with: the water shader and the three textures it reads.
struct WaterTextures {
    int shader;
    int refraction;  // unit 0
    int reflection;  // unit 1
    int wave;        // unit 2
};

// The water grid (its vertex arrays) with a per-vertex Fresnel weight seen from `camera`.
// Expects unit 0's coordinate generation and texture matrix of BeginWaterProjection.
void DrawWater(Renderer& renderer, const WaterTextures& water, WaterGrid& grid, const Vector3& camera);

// Unit 0's texture coordinate made the fragment's own screen position under `projection` (eye-
// linear generation and a texture matrix), for the water shader's lookups; EndWaterProjection
// turns it off again and leaves GL_TEXTURE as the matrix mode.
void BeginWaterProjection(Renderer& renderer, const float* projection);
void EndWaterProjection(Renderer& renderer);

// A glowing sprite at each light, facing the camera (right, up: unit vectors in world space),
// depth-tested without writing depth.
void DrawCoronas(Renderer& renderer, const Lights& lights, int coronaTexture, const Vector3& right,
                 const Vector3& up);

}  // namespace scene
