# GoogleTest is built from source with our own compiler, so the same test code
# runs natively and in the Windows cross build. Debian ships the sources in
# /usr/src/googletest; elsewhere point GTEST_SOURCE_DIR at a checkout, or have
# an installed GTest package found.
set(GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
set(TRINOKE_HAVE_GTEST OFF)
if(EXISTS "${GTEST_SOURCE_DIR}/CMakeLists.txt")
  # The static runtime, as our own targets link it (Visual Studio: /MT, not
  # /MD, or the link fails with LNK2038). GoogleTest's CMake files ask for an
  # older CMake than ours, which would leave the runtime to its own flags:
  # the policy default has them honour CMAKE_MSVC_RUNTIME_LIBRARY too.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(CMAKE_POLICY_DEFAULT_CMP0091 NEW)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  trinoke_quick_to_build(gtest)
  trinoke_quick_to_build(gtest_main)
  set(TRINOKE_HAVE_GTEST ON)
else()
  find_package(GTest QUIET)
  if(GTest_FOUND)
    add_library(gtest ALIAS GTest::gtest)
    add_library(gtest_main ALIAS GTest::gtest_main)
    set(TRINOKE_HAVE_GTEST ON)
  else()
    message(STATUS "GoogleTest not found: tests are not built")
  endif()
endif()
