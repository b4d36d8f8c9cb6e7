// The demo's file-backed textures (texture_files.h): looked up where the program may find them,
// and named on stderr when they cannot be loaded.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

#include "app/texture_files.h"
#include "gl/renderer.h"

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
