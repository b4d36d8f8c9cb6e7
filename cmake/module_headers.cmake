# Include paths that follow the link graph.
#
# Code includes headers by their folder ("gl/renderer.h"). Instead of the source root, which would
# show every folder to every file, each library gets an include root of its own in the build tree,
# include/<target>/, where its folder (or chosen headers of it) appears as a symbolic link to the
# sources. A target's include path then holds the roots of the libraries it links and nothing
# else, so a header of a module it may not use is not found and the include fails to compile.
#
#   module_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <folder> [FILES <header>...])
#
# shows <folder> (a path under the source root, e.g. "math" or "platform/fake") to <target> and,
# with PUBLIC or INTERFACE, to whatever links it; with FILES only the headers named.
function(module_headers target scope folder)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "FILES")
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  # Made afresh on each configure, so a header taken off a list stops being visible. (Removing
  # the links does not touch the sources they point to.)
  get_property(made GLOBAL PROPERTY MODULE_HEADER_ROOTS)
  if(NOT root IN_LIST made)
    file(REMOVE_RECURSE ${root})
    set_property(GLOBAL APPEND PROPERTY MODULE_HEADER_ROOTS ${root})
  endif()
  # A folder shown whole is a link into the sources: nothing may be created inside it.
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  if(IS_SYMLINK ${parent} OR (arg_FILES AND IS_SYMLINK ${root}/${folder}))
    message(FATAL_ERROR "module_headers: ${folder} of ${target} lies inside a folder shown whole")
  endif()
  if(arg_FILES)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${arg_FILES})
      if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${header})
        message(FATAL_ERROR "module_headers: ${folder}/${header} does not exist")
      endif()
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Link seams. The platform's calls and GL's are implemented by what a program chooses: a backend
# (platform_sdl2, platform_fake, or platform_files for the file calls alone) and a GL (Mesa's
# libGL or the recording GL). A program names them in its WATERROOM_SEAMS property
# (program_seams below); every library that calls through a seam links program_seams, so the
# link line puts the chosen implementations after each library that needs them.
add_library(program_seams INTERFACE)
target_link_libraries(program_seams INTERFACE $<TARGET_PROPERTY:WATERROOM_SEAMS>)

#   link_seams(<program> <library>...): the program's backend and GL.
function(link_seams program)
  set_property(TARGET ${program} PROPERTY WATERROOM_SEAMS ${ARGN})
  target_link_libraries(${program} PRIVATE ${ARGN})
endfunction()
