# imgtool: info, convert to PNG and normal maps over the image library (tools/imgtool.cpp). It
# goes to bin/ beside the demo.
add_executable(imgtool ${CMAKE_CURRENT_SOURCE_DIR}/imgtool.cpp)
target_link_libraries(imgtool PRIVATE waterroom_core OpenGL::GL)

# tests/image/test_imgtool.cpp runs bin/imgtool from unit_tests, which the tests folder defines
# after this one: make it depend on imgtool once the whole project has been read.
if(WATERROOM_TESTS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL add_dependencies unit_tests imgtool)
endif()
