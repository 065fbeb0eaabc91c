# Fails when a source of ours calls a C runtime function that Visual Studio
# deprecates (warning C4996, an error under /WX in the msvc build): the
# Linux builds would not notice, and the Windows build would break.
# Usage: cmake -DFOLDERS=<folder;...> -P check_no_deprecated_crt.cmake
set(deprecated
  asctime ctime fopen freopen fscanf getenv gmtime localtime mbstowcs scanf sprintf sscanf strcat strcpy strdup
  strerror strncat strncpy strtok swscanf tmpnam vsprintf wcscat wcscpy wcsncpy wcstok wcstombs _snprintf
  _vsnprintf _wfopen _wgetenv)
list(JOIN deprecated "|" names)
# A call as written: the name alone or after std::, not a member of the same
# name (file.open) nor one of another namespace.
set(call "(^|[^A-Za-z0-9_.>:]|std::)(${names})[ \t]*\\(")
set(found "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources "${folder}/*.cpp" "${folder}/*.h")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    if(NOT text MATCHES "(${names})[ \t]*\\(")
      continue()
    endif()
    # One list item a line: the code's own semicolons would cut them.
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(code MATCHES "${call}")
        # Indented, so that CMake shows the line as it stands instead of
        # wrapping it at a width that depends on the length of the path.
        list(APPEND found "  ${source}: ${CMAKE_MATCH_2}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "Calls that Visual Studio deprecates (C4996):\n${found}")
endif()
