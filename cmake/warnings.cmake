# One place for the warning flags of every target of ours; it also gives the
# target the build settings every target shares (build_settings.cmake).
#
# Visual Studio: /W4 with these warnings off, each for a reason:
# - C4702 (unreachable code) comes from the optimiser of a Release build,
#   after inlining, for code that is reachable as written (the standard
#   library's own templates among it); GCC and clang see none of it.
# The headers in angle brackets (the Windows SDK, the standard library,
# GoogleTest) are the system's: their warnings are not ours to fix.
function(trinoke_warnings target)
  target_link_libraries(${target} PRIVATE trinoke_build_settings)
  if(MSVC)
    set(flags /W4 /wd4702 /permissive- /utf-8 /external:anglebrackets /external:W0)
    if(TRINOKE_WARNINGS_AS_ERRORS)
      list(APPEND flags /WX)
      target_link_options(${target} PRIVATE /WX)
    endif()
  else()
    set(flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(TRINOKE_WARNINGS_AS_ERRORS)
      list(APPEND flags -Werror)
    endif()
  endif()
  # C++ only: the resource compiler takes none of them.
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${flags}>")
endfunction()
