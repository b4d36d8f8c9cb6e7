// FragmentProgram (GL_ARB_fragment_program).
#include "gl/fragment_program.h"

#include <cstring>

#include "gl/extensions.h"

FragmentProgram::~FragmentProgram() {
    if (id != 0 && ext::glDeleteProgramsARB != nullptr) ext::glDeleteProgramsARB(1, &id);
}

void FragmentProgram::Begin() {
    if (ext::glGenProgramsARB != nullptr) ext::glGenProgramsARB(1, &id);
    Bind();
}

bool FragmentProgram::Bind() {
    if (ext::glBindProgramARB != nullptr) ext::glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, id);
    return true;
}

bool FragmentProgram::Load(const char* text, std::string& error) {
    if (ext::glProgramStringARB == nullptr || id == 0) {
        error = "no GL_ARB_fragment_program entry points";
        return false;
    }
    ext::glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                            static_cast<GLsizei>(std::strlen(text)), text);
    // A program the driver rejects names the position of the fault (-1 when there is none);
    // binding it later would make every draw with it fail without a word.
    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    if (position == -1) return true;
    const GLubyte* message = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    error = "at character " + std::to_string(position) + ": " +
            (message != nullptr ? reinterpret_cast<const char*>(message) : "no message");
    return false;
}
