# The Windows build with clang as the second compiler. It targets mingw-w64
# and uses the mingw-w64 headers and libraries already installed for the GCC
# cross build, with GCC's posix-thread libstdc++ (GoogleTest needs std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRINOKE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TRINOKE_MINGW_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TRINOKE_MINGW_PREFIX})
set(CMAKE_RC_COMPILER ${TRINOKE_MINGW_PREFIX}-windres)

# The newest installed mingw-w64 GCC, by version number: 10 comes after 9.
set(gcc_root "/usr/lib/gcc/${TRINOKE_MINGW_PREFIX}")
file(GLOB gcc_dirs LIST_DIRECTORIES true "${gcc_root}/*-posix")
list(FILTER gcc_dirs INCLUDE REGEX "/[0-9][0-9.]*-posix$")
if(NOT gcc_dirs)
  message(FATAL_ERROR "No mingw-w64 GCC with posix threads in ${gcc_root}: the clang build uses its C++ library. "
                      "Install g++-mingw-w64-x86-64-posix (scripts/ensure-tools.sh does).")
endif()
list(SORT gcc_dirs COMPARE NATURAL)
list(POP_BACK gcc_dirs TRINOKE_MINGW_GCC_DIR)
set(cxx_includes "-nostdinc++ -isystem ${TRINOKE_MINGW_GCC_DIR}/include/c++"
                 "-isystem ${TRINOKE_MINGW_GCC_DIR}/include/c++/${TRINOKE_MINGW_PREFIX}"
                 "-isystem ${TRINOKE_MINGW_GCC_DIR}/include/c++/backward")
string(JOIN " " cxx_includes ${cxx_includes})
set(CMAKE_CXX_FLAGS_INIT "${cxx_includes} -Wno-unused-command-line-argument")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${TRINOKE_MINGW_GCC_DIR}")
set(CMAKE_FIND_ROOT_PATH /usr/${TRINOKE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
