#include "gl/gl_error_check.h"

#ifndef NDEBUG

#include <GL/gl.h>

#include <cstdio>

void CheckGLErrors(const char* pass) {
    // GL may hold several error flags at once; each read clears one. The bound guards against a
    // driver that never stops reporting (a lost context answers the same error every time).
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        std::fprintf(stderr, "waterroom: GL error 0x%04X after the %s pass\n", static_cast<unsigned>(error), pass);
    }
}

#endif
