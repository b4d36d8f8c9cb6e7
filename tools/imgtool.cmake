# imgtool: info, convert to PNG and normal maps over the image library (tools/imgtool.cpp). It
# goes to bin/ beside the demo.
add_executable(imgtool ${CMAKE_CURRENT_SOURCE_DIR}/imgtool.cpp)
target_link_libraries(imgtool PRIVATE waterroom_core OpenGL::GL)
