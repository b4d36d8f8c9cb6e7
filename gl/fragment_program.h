// FragmentProgram: a GL_ARB_fragment_program program in the Renderer's shader registry, the path
// for drivers that lack GL_ATI_fragment_shader (Target GL_FRAGMENT_PROGRAM_ARB).
//
// Recording follows the other shaders: the Renderer's BeginFragmentProgram constructs one and
// calls Begin (the new program is then bound); the caller loads its text with Load; the
// Renderer's EndShader calls End. Apply binds it and enables and disables its Target.
//
// Entry points are called only when they were loaded; without them the program has id 0 and
// its operations do nothing. The destructor deletes the GL object and needs the context current.
#pragma once

#include <string>

#include "gl/shader.h"

class FragmentProgram : public Shader {
public:
    ~FragmentProgram() override;  // glDeleteProgramsARB(1, &id)

    GLenum Target() const override { return GL_FRAGMENT_PROGRAM_ARB; }
    // glGenProgramsARB(1, &id), glBindProgramARB.
    void Begin() override;
    void End() override {}
    bool Bind() override;  // glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, id)
    bool Unbind() override { return true; }

    // Gives the bound program its text (glProgramStringARB, ASCII). True when the driver took
    // it; otherwise `error` holds the position and the driver's message.
    bool Load(const char* text, std::string& error);

    GLuint id = 0;  // the program name; 0 until Begin (or without the extension)
};
