# texgen: the generator of the demo's texture files, and the build step that runs it.
#
# texgen_lib holds the generator (GenerateTextures in tools/texgen/texgen.h) so that tests can
# link it; the texgen program is a thin main over it. The `textures` target writes the twelve
# files into ${PROJECT_BINARY_DIR}/Textures, which the demo finds as ../Textures from bin/. It is
# part of the default build and of the demo's, and reruns only when texgen itself changes.
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Threads REQUIRED)

file(GLOB TEXGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/texgen/*.cpp)
add_library(texgen_lib STATIC ${TEXGEN_SOURCES})
target_include_directories(texgen_lib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(texgen_lib PRIVATE waterroom_core squish PNG::PNG Freetype::Freetype
                      Threads::Threads)

add_executable(texgen ${CMAKE_CURRENT_SOURCE_DIR}/texgen.cpp)
target_link_libraries(texgen PRIVATE texgen_lib waterroom_core platform_files)

set(TEXGEN_OUTPUT_DIR ${PROJECT_BINARY_DIR}/Textures)
set(TEXGEN_OUTPUTS "")
foreach(name font2.dds Corona2.png floor4.dds floor4Bump.png Wood.dds WoodBump.png
             wooddecoration1.dds wooddecoration1Bump.png Fieldstone.dds FieldstoneBump.png
             picture3.dds picture3Bump.png)
  list(APPEND TEXGEN_OUTPUTS ${TEXGEN_OUTPUT_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${TEXGEN_OUTPUTS}
                   COMMAND texgen ${TEXGEN_OUTPUT_DIR}
                   DEPENDS texgen
                   COMMENT "Generating the demo's textures in ${TEXGEN_OUTPUT_DIR}"
                   VERBATIM)
add_custom_target(textures ALL DEPENDS ${TEXGEN_OUTPUTS})
add_dependencies(waterroom textures)

# The contact sheet's helper (scripts/contact-sheet.sh): decodes the files with the demo's own
# readers and makes the normal maps with its MakeNormalMap. Not part of the default build.
add_executable(texgen_preview EXCLUDE_FROM_ALL
               ${CMAKE_CURRENT_SOURCE_DIR}/texgen/preview/texgen_preview.cpp)
target_link_libraries(texgen_preview PRIVATE texgen_lib waterroom_core platform_files)
