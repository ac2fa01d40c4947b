# Compiler settings of the fuzzing build, taken in by the top-level CMakeLists.txt before src/
# when VEXMAL_BUILD_FUZZ is on. Every library gets the coverage hooks libFuzzer steers by and
# the address and undefined-behaviour checks; only the targets in fuzz/ link libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VEXMAL_BUILD_FUZZ needs clang (libFuzzer); configure with "
                      "-DCMAKE_CXX_COMPILER=clang++, as fuzz/run.sh does.")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
