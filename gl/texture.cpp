// The Texture base: GL name, sampling fields and the operations every kind shares.
#include "gl/texture.h"

#include <initializer_list>

// Keeps the GL name and sampling state that the texture kinds share, and checks buffer sizes. The
// setters only store fields; these reach GL through BindAndSetParameters, which needs GenerateName
// to have run first. Release puts TEXTURE_NO_NAME back, so that Bind refuses and a later
// GenerateName makes a fresh texture.
std::size_t TextureBytes(std::int64_t width, std::int64_t height, std::int64_t depth,
                         std::int64_t components) {
    if (width <= 0 || height <= 0 || depth <= 0 || components <= 0) return 0;
    const auto limit = static_cast<std::int64_t>(TEXTURE_MAX_BYTES);
    std::int64_t bytes = 1;
    for (const std::int64_t factor : {width, height, depth, components}) {
        // Dividing the limit avoids forming a product that is too large: for 65536 x 65536 x 1 x
        // 1, bytes is 65536 after the width, limit / bytes is 32767, and the height is refused.
        if (factor > limit / bytes) return 0;  // the product would pass the limit
        bytes *= factor;
    }
    return static_cast<std::size_t>(bytes);
}

Texture::Texture(GLenum kindTarget) : target(kindTarget) {}

bool Texture::Release() {
    if (name != TEXTURE_NO_NAME) {
        glDeleteTextures(1, &name);
        name = TEXTURE_NO_NAME;
    }
    return true;
}

bool Texture::Bind() {
    if (name == TEXTURE_NO_NAME) return false;
    glBindTexture(target, name);
    return true;
}

bool Texture::Unbind() { return true; }

void Texture::SetFilter(GLenum minification) {
    minFilter = minification;
    const bool nearest = minification == GL_NEAREST || minification == GL_NEAREST_MIPMAP_LINEAR;
    magFilter = nearest ? GL_NEAREST : GL_LINEAR;
}

void Texture::SetWrap(GLenum s, GLenum t, GLenum r) {
    wrapS = s;
    wrapT = t;
    wrapR = r;
}

void Texture::SetFlags(std::uint32_t bits, bool on) {
    if (on) {
        flags |= bits;
    } else {
        flags &= ~bits;
    }
}

void Texture::GenerateName() {
    // An existing name is kept, so repeated calls do not lose track of a GL texture that still has
    // to be deleted.
    if (name == TEXTURE_NO_NAME) glGenTextures(1, &name);
}

void Texture::BindAndSetParameters(GLenum bindTarget, bool withWrapR) {
    glBindTexture(bindTarget, name);
    glTexParameteri(bindTarget, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(bindTarget, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glTexParameteri(bindTarget, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
    glTexParameteri(bindTarget, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
    if (withWrapR) glTexParameteri(bindTarget, GL_TEXTURE_WRAP_R_EXT, static_cast<GLint>(wrapR));
}
