# Replay programs and seed tests for every fuzz target here, and optionally the real fuzzers.
#
# Each fuzz/fuzz_<name>.cpp (fuzz_main.cpp aside) defines LLVMFuzzerTestOneInput. It becomes
# fuzz_<name>_replay (the target plus fuzz_main.cpp, linked with waterroom_core), and the ctest
# test fuzz_<name>_seeds replays the committed inputs of fuzz/seeds/<name>/ through it under the
# sanitizers. A new target needs only its .cpp and its seeds folder.
#
# With WATERROOM_FUZZERS=ON (clang, whose libFuzzer provides main; scripts/run-fuzz.sh sets it up
# in build-fuzz/) each target also becomes the fuzzer fuzz_<name>.
option(WATERROOM_FUZZERS "Also build the libFuzzer programs fuzz_<name> (needs clang)" OFF)

set(FUZZ_REPLAY_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

file(GLOB FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
list(FILTER FUZZ_TARGETS EXCLUDE REGEX "/fuzz_main\\.cpp$")
foreach(source ${FUZZ_TARGETS})
  get_filename_component(stem ${source} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" name ${stem})

  add_executable(fuzz_${name}_replay ${source} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_main.cpp)
  target_link_libraries(fuzz_${name}_replay PRIVATE waterroom_core platform_files OpenGL::GL)

  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  if(IS_DIRECTORY ${seeds})
    add_test(NAME fuzz_${name}_seeds COMMAND fuzz_${name}_replay ${seeds})
    set_tests_properties(fuzz_${name}_seeds PROPERTIES ENVIRONMENT "${FUZZ_REPLAY_ENV}")
  else()
    message(WARNING "fuzz/${stem}.cpp has no seeds folder fuzz/seeds/${name}/: no replay test")
  endif()

  if(WATERROOM_FUZZERS)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE waterroom_core platform_files OpenGL::GL)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endif()
endforeach()
