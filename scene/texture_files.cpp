// The scene's file-backed textures: looked up where the program may find them, and named on
// stderr when they cannot be loaded.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

#include "gl/renderer.h"
#include "scene/scene.h"

namespace scene {

int AddTextureFile(Renderer& renderer, const char* path) {
    const int handle = renderer.AddTexture2DFromFile(ResolveTexturePath(path).c_str());
    if (handle < 0) std::fprintf(stderr, "%s\n", TextureLoadFailure(path).c_str());
    return handle;
}

int AddNormalMapFile(Renderer& renderer, const char* path) {
    const int handle = AddTextureFile(renderer, path);
    if (handle >= 0) {
        renderer.MakeNormalMap(handle);
        renderer.SetTextureFormat(handle, GL_RGB5);
    }
    return handle;
}

}  // namespace scene
