// The room's surfaces: 25 quads around the pool, 17 above the water line (0 to 16) and 8 below
// it (17 to 24), each with one material's colour map and normal map.
#pragma once

#include "math/grow_array.h"
#include "math/vector3.h"
#include "scene/quad.h"

namespace scene {

constexpr int kUpperGroupEnd = 17;  // quads 0-16 lie above the water, 17 on below

// A material's texture handles (-1 where a file did not load).
struct Material {
    int colour;
    int normalMap;
};

struct RoomMaterials {
    Material wood, floor, picture, decoration, stone;
};

// The quad on corners A, B, C (the fourth is B + C - A) with its tangent frame.
Quad MakeQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Material& material, float repeatU,
              float repeatV);

// Appends the 25 quads of the room, in table order.
void BuildRoom(GrowArray<Quad>& quads, const RoomMaterials& materials);

// The first and the end index of a group in `quads`.
int GroupFirst(bool upperGroup);
int GroupEnd(const GrowArray<Quad>& quads, bool upperGroup);

}  // namespace scene
