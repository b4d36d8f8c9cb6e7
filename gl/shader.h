// Fragment-level shaders held in the Renderer's shader registry, and the vertex-shader record.
//
//   FragmentShader  a GL_ATI_fragment_shader program (Target GL_FRAGMENT_SHADER_ATI)
//   DisplayList     a display list recording register-combiner set-up, replayed when bound
//                   (Target GL_REGISTER_COMBINERS_NV; only for drivers with
//                   GL_NV_register_combiners)
//
// Recording: the Renderer's BeginFragmentShader / BeginCombinerList construct one and call
// Begin (the fragment shader is then bound); the caller issues the shader's GL commands; the
// Renderer's EndShader calls End. Only one shader may be open at a time. Apply then binds and
// unbinds them and enables and disables their Target.
//
// Entry points of GL_ATI_fragment_shader are called only when they were loaded; without them a
// fragment shader has id 0 and its operations do nothing. The destructors delete the GL objects
// and need the context current.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

class Shader {
public:
    Shader() = default;
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The capability Apply enables while the shader is current.
    virtual GLenum Target() const = 0;
    // Creates the GL object and opens its recording.
    virtual void Begin() = 0;
    // Closes the recording.
    virtual void End() = 0;
    // Makes the shader the one in use; true.
    virtual bool Bind() = 0;
    // Undoes Bind; true.
    virtual bool Unbind() = 0;
};

class FragmentShader : public Shader {
public:
    ~FragmentShader() override;  // glDeleteFragmentShaderATI(id)

    GLenum Target() const override { return GL_FRAGMENT_SHADER_ATI; }
    // id = glGenFragmentShadersATI(1), bind it, glBeginFragmentShaderATI.
    void Begin() override;
    void End() override;  // glEndFragmentShaderATI
    bool Bind() override;  // glBindFragmentShaderATI(id)
    bool Unbind() override { return true; }

    GLuint id = 0;  // the fragment shader name; 0 until Begin (or without the extension)
};

class DisplayList : public Shader {
public:
    ~DisplayList() override;  // glDeleteLists(id, 1)

    GLenum Target() const override { return GL_REGISTER_COMBINERS_NV; }
    // id = glGenLists(1), glNewList(id, GL_COMPILE).
    void Begin() override;
    void End() override;   // glEndList
    bool Bind() override;  // glCallList(id): replays the recorded combiner state
    bool Unbind() override { return true; }

    GLuint id = 0;  // the display list name; 0 until Begin
};

// A GL_EXT_vertex_shader program, owned by the Renderer.
struct VertexShader {
    GLuint id = 0;  // the vertex shader name
    int tag = 0;    // the caller's value, stored by EndVertexShader
};
