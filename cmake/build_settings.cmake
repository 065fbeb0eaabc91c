# What every target of ours is compiled and linked with beyond its warnings,
# as one INTERFACE target: the options reach our own targets only, not
# GoogleTest's, and a static library hands its link options on to the
# programs that link it.
add_library(trinoke_build_settings INTERFACE)

# Every target compiles its sources a batch of files at a time, as one unit
# (a unity build): the headers of the standard library, of Windows and of
# GoogleTest, parsed once a batch instead of once a file, were most of the
# build's time. A file whose file-local names are also a neighbour's is
# compiled on its own (SKIP_UNITY_BUILD_INCLUSION, beside its target). The
# clang build (the windows-clang preset) compiles each target as one unit,
# so two files of the program whose names clash fail there whichever batches
# they fall into elsewhere. Visual Studio builds file by file;
# -DCMAKE_UNITY_BUILD=OFF does too.
if(NOT DEFINED CMAKE_UNITY_BUILD AND NOT MSVC)
  set(CMAKE_UNITY_BUILD ON)
endif()
# Batches of up to 32 files: against CMake's 8, the Windows build takes a
# fifth less processor time (830 against 672 s), and the build on many
# processors ends sooner all the same. Every build of a commit batches
# alike, so the reproducibility check's clean build gives the same bytes.
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
endif()

if(WIN32 AND NOT MSVC)
  # No folder of the machine that built it in the program: the sources and
  # the build folder are named relative to themselves.
  target_compile_options(trinoke_build_settings INTERFACE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
                                                          "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
endif()

if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT MSVC)
  # clang for mingw-w64 links GCC's static runtime, whose libraries depend on
  # each other in a circle and on the thread library.
  target_link_options(trinoke_build_settings INTERFACE -static -Wl,--no-insert-timestamp)
  target_link_libraries(trinoke_build_settings INTERFACE -Wl,--start-group stdc++ gcc gcc_eh winpthread
                                                         -Wl,--end-group)
elseif(MINGW)
  # One self-contained exe: the C++ runtime and threads linked in, so only
  # system DLLs are imported. No link time in the PE header, so two builds of
  # one commit give the same bytes.
  target_link_options(trinoke_build_settings INTERFACE -static -static-libgcc -static-libstdc++
                                                       -Wl,--no-insert-timestamp)
endif()

# The test programs check what the program does, not how fast: built at -O1
# their sources compile about a third faster than at the release's -O2 and
# -O3, which a test run on a small machine feels most. The code under test
# is built as shipped, and the benchmarks keep the release's optimisation.
# With debug information (RelWithDebInfo, the native preset) they keep its
# line tables only (-g1: a failure's backtrace and stepping by line, not the
# variables): GCC's full information of GoogleTest's macros took 70 % more
# time to compile the core's tests (52 against 29 s for their largest unit).
function(trinoke_quick_to_build target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>
                                             $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
endfunction()

# Under the sanitizers (the sanitize preset, a Debug build) a library the
# tests and fuzz targets spend their time in is compiled at -O1, as
# AddressSanitizer's authors advise: the core's tests then take a third of
# their unoptimised time, for a fifth more time to build, and each fuzz run
# tries more inputs in its seconds. The tests' own code stays unoptimised.
function(trinoke_optimized_under_sanitizers target)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
endfunction()
