// A debug build's check for GL errors at the boundaries of a frame's passes.
//
// CheckGLErrors("water") reads every pending GL error and prints one line per error on stderr,
// "waterroom: GL error 0x0502 after the water pass", so that a fault shows in the pass that made
// it rather than frames later. In a build with NDEBUG it does nothing and costs nothing: the GL
// pipeline is not stalled by glGetError in a release build.
#pragma once

#ifdef NDEBUG
inline void CheckGLErrors(const char*) {}
#else
void CheckGLErrors(const char* pass);
#endif
