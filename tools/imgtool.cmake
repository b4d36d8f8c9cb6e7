# imgtool: the image library from the command line (tools/imgtool/: a file per family of
# commands, main.cpp holds the table of commands). It goes to bin/ beside the demo.
file(GLOB IMGTOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/imgtool/*.cpp)
add_executable(imgtool ${IMGTOOL_SOURCES})
target_link_libraries(imgtool PRIVATE waterroom_core platform_files OpenGL::GL)
