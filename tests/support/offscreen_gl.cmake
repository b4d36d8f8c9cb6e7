# A real Mesa GL context for tests, made through the SDL2 backend on SDL's offscreen driver
# (no X server needed); see offscreen_gl.h.
add_library(offscreen_gl STATIC ${CMAKE_CURRENT_SOURCE_DIR}/offscreen_gl.cpp)
module_headers(offscreen_gl PUBLIC tests/support FILES offscreen_gl.h)
target_link_libraries(offscreen_gl PUBLIC platform_sdl2 OpenGL::GL)
