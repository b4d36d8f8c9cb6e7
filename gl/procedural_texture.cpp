// ProceduralTexture: a 2D texture whose texels a generator recomputes when it is bound at a new
// time.
#include "gl/texture.h"

ProceduralTexture::ProceduralTexture(TextureGenerator generatorFunction)
    : Texture(GL_TEXTURE_2D), generator(generatorFunction) {
    minFilter = GL_LINEAR;
    magFilter = GL_LINEAR;
    internalFormat = GL_RGBA8;
    depth = 1;
    components = 4;
}

bool ProceduralTexture::Create() {
    GenerateName();
    BindAndSetParameters(GL_TEXTURE_2D, false);
    return true;
}

bool ProceduralTexture::Bind() {
    if (name == TEXTURE_NO_NAME) return false;
    glBindTexture(target, name);
    if (time == lastTime) return true;
    if (generator != nullptr) generator(&pixels, &width, &height, time);
    if (pixels != nullptr) {
        // Rows are packed: an alignment of 8 would make GL look for padding past odd widths.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        if (uploadCount != nullptr) ++*uploadCount;
    }
    lastTime = time;
    return true;
}
