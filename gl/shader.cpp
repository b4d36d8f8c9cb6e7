// FragmentShader (GL_ATI_fragment_shader) and DisplayList (register combiners in a list).
#include "gl/shader.h"

#include "gl/extensions.h"

// Records ATI fragment shaders and register-combiner display lists, and brings them back into use
// when bound. Begin must run before End and Bind, because it creates the id that Bind and the
// destructors use.
FragmentShader::~FragmentShader() {
    if (id != 0 && ext::glDeleteFragmentShaderATI != nullptr) ext::glDeleteFragmentShaderATI(id);
}

void FragmentShader::Begin() {
    if (ext::glGenFragmentShadersATI != nullptr) id = ext::glGenFragmentShadersATI(1);
    if (ext::glBindFragmentShaderATI != nullptr) ext::glBindFragmentShaderATI(id);
    if (ext::glBeginFragmentShaderATI != nullptr) ext::glBeginFragmentShaderATI();
}

void FragmentShader::End() {
    if (ext::glEndFragmentShaderATI != nullptr) ext::glEndFragmentShaderATI();
}

bool FragmentShader::Bind() {
    if (ext::glBindFragmentShaderATI != nullptr) ext::glBindFragmentShaderATI(id);
    return true;
}

DisplayList::~DisplayList() {
    if (id != 0) glDeleteLists(id, 1);
}

void DisplayList::Begin() {
    id = glGenLists(1);
    // GL_COMPILE stores the commands without executing them, so the combiner state changes only
    // when Bind calls the list.
    glNewList(id, GL_COMPILE);
}

void DisplayList::End() { glEndList(); }

bool DisplayList::Bind() {
    glCallList(id);
    return true;
}
