// Renderer: the owner of every GL resource (textures, render textures, shaders), which applies
// GL state through a request-and-apply cache.
//
// This is its first shape: the shell creates it once the context is current and the extensions
// are known, and releases it on close. The registries and the state cache are built on it.
#pragma once

class Renderer {
public:
    Renderer() = default;
    ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Unbinds every texture unit and deletes the GL textures and pbuffers. Needs the window's
    // context current.
    void ReleaseAllTextures() {}
};
