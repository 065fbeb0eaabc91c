# GoogleTest is built from source with our own compiler, so the same test code
# runs natively and in the Windows cross build. Debian ships the sources in
# /usr/src/googletest; elsewhere point GTEST_SOURCE_DIR at a checkout, or have
# an installed GTest package found.
set(GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
set(TRINOKE_HAVE_GTEST OFF)
if(EXISTS "${GTEST_SOURCE_DIR}/CMakeLists.txt")
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory("${GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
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
