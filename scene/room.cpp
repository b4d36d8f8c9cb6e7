// The room's quad table. Walls of the upper group reach down to y = -8 and those of the lower
// group up to y = 8, so each group closes the gap at the water line when drawn alone.
#include "scene/room.h"

namespace scene {

namespace {

enum MaterialName { Wood, Floor, Picture, Decoration, Stone };

// Corner a is the texture's origin: u grows from a to b and v from a to c. Repeats of 8 and 5 on a
// 1024 by 648 wall make one copy 128 units wide and 129.6 high.
struct QuadRow {
    MaterialName material;
    Vector3 a, b, c;
    float repeatU, repeatV;
};

// Row order matters: the groups are split by index at kUpperGroupEnd, so adding a row above the
// water means raising that constant too. Corner order sets the winding that culling tests and the
// side the normal points to; every row here faces into the room.
const QuadRow kRoom[] = {
    // Above the water (0 to 16): ceiling, walls down to y = -8, the pictures, the platform.
    {Wood, {-512, 640, -512}, {512, 640, -512}, {-512, 640, 512}, 4, 4},
    {Floor, {-512, 640, 512}, {512, 640, 512}, {-512, -8, 512}, 8, 5},
    {Floor, {512, 640, 512}, {512, 640, -512}, {512, -8, 512}, 8, 5},
    {Floor, {-512, 640, -512}, {-512, 640, 512}, {-512, 512, -512}, 8, 1},
    {Floor, {-512, 128, -512}, {-512, 128, 512}, {-512, -8, -512}, 8, 1},
    {Floor, {-512, 512, -512}, {-512, 512, -384}, {-512, 128, -512}, 1, 3},
    {Floor, {-512, 512, -128}, {-512, 512, 128}, {-512, 128, -128}, 2, 3},
    {Floor, {-512, 512, 384}, {-512, 512, 512}, {-512, 128, 384}, 1, 3},
    {Picture, {-512, 512, -384}, {-512, 512, -128}, {-512, 128, -384}, 1, 1},
    {Picture, {-512, 512, 128}, {-512, 512, 384}, {-512, 128, 128}, 1, 1},
    {Floor, {512, 640, -512}, {-512, 640, -512}, {512, 384, -512}, 8, 2},
    {Floor, {512, 384, -512}, {128, 384, -512}, {512, -8, -512}, 3, 4},
    {Floor, {-128, 384, -512}, {-512, 384, -512}, {-128, -8, -512}, 3, 4},
    {Picture, {128, 384, -512}, {-128, 384, -512}, {128, -8, -512}, 1, 1},
    {Decoration, {512, 64, 512}, {512, 64, 0}, {256, 64, 512}, 5, 3},
    {Decoration, {256, 64, 512}, {256, 64, 0}, {256, -8, 512}, 5, 1},
    {Decoration, {256, 64, 0}, {512, 64, 0}, {256, -8, 0}, 3, 1},
    // Below the water (17 to 24): the pool's sides up to y = 8, the platform's feet, the floor.
    {Floor, {-512, 8, 512}, {512, 8, 512}, {-512, -128, 512}, 8, 1},
    {Floor, {512, 8, 512}, {512, 8, -512}, {512, -128, 512}, 8, 1},
    {Floor, {512, 8, -512}, {-512, 8, -512}, {512, -128, -512}, 8, 1},
    {Floor, {-512, 8, -512}, {-512, 8, 512}, {-512, -128, -512}, 8, 1},
    {Decoration, {256, 8, 512}, {256, 8, 8}, {256, -128, 512}, 5, 2},
    {Decoration, {256, 8, 8}, {512, 8, 8}, {256, -128, 8}, 3, 2},
    {Stone, {-512, -128, 512}, {256, -128, 512}, {-512, -128, -512}, 3, 4},
    {Stone, {256, -128, 0}, {512, -128, 0}, {256, -128, -512}, 1, 2},
};

const Material& MaterialOf(const RoomMaterials& materials, MaterialName name) {
    switch (name) {
        case Wood: return materials.wood;
        case Floor: return materials.floor;
        case Picture: return materials.picture;
        case Decoration: return materials.decoration;
        // Stone shares the final return, which also catches a value outside the enum.
        case Stone: break;
    }
    return materials.stone;
}

}  // namespace

Quad MakeQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Material& material, float repeatU,
              float repeatV) {
    Quad quad;
    quad.corners[0] = a;
    quad.corners[1] = b;
    // The corner opposite a, keeping the four in order round the edge. For the ceiling: (512, 640,
    // -512) + (-512, 640, 512) - (-512, 640, -512) = (512, 640, 512).
    quad.corners[2] = b + c - a;
    quad.corners[3] = c;
    quad.baseTexture = material.colour;
    // A handle of -1 is passed on unchanged; DrawBasePass tests for it.
    quad.normalMap = material.normalMap;
    quad.tangent = b - a;
    quad.tangent.Normalize();
    quad.bitangent = c - a;
    quad.bitangent.Normalize();
    // Unit length relies on the two edges being perpendicular. The ceiling's (1, 0, 0) x (0, 0, 1)
    // gives (0, -1, 0), down into the room.
    quad.normal = Cross(quad.tangent, quad.bitangent);
    quad.repeatU = repeatU;
    quad.repeatV = repeatV;
    return quad;
}

// Expects an empty array, because the group indices count from 0; a second call would add its
// quads to the lower group.
void BuildRoom(GrowArray<Quad>& quads, const RoomMaterials& materials) {
    for (const QuadRow& row : kRoom) {
        quads.Append(MakeQuad(row.a, row.b, row.c, MaterialOf(materials, row.material), row.repeatU, row.repeatV));
    }
}

int GroupFirst(bool upperGroup) { return upperGroup ? 0 : kUpperGroupEnd; }

// One past the group's last quad: with 25 quads, 0 to 17 and 17 to 25.
int GroupEnd(const GrowArray<Quad>& quads, bool upperGroup) { return upperGroup ? kUpperGroupEnd : quads.Count(); }

}  // namespace scene
