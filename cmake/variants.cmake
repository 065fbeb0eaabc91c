# A second build of one of our libraries from the same sources with one
# definition more: the tests' instrumented build, the benchmarks' build with
# the system's EDIT. The variant takes its sources and what it links,
# defines and includes from the library it copies, so a file or library
# added there reaches the variant too; where the library links another of
# ours that has the same variant (the program units link the Windows layer),
# the variant links that variant.
#   trinoke_library_variant(trinoke_win system_edit TRINOKE_SYSTEM_EDIT)
# makes trinoke_win_system_edit.
function(trinoke_library_variant base suffix definition)
  set(variant ${base}_${suffix})
  get_target_property(sources ${base} SOURCES)
  get_target_property(folder ${base} SOURCE_DIR)
  set(absolute "")
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE "${source}" OR source MATCHES "^\\$<")
      list(APPEND absolute "${source}")
    else()
      list(APPEND absolute "${folder}/${source}")
    endif()
  endforeach()
  add_library(${variant} STATIC ${absolute})
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS
                   INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_OPTIONS)
    get_target_property(values ${base} ${property})
    if(values)
      list(TRANSFORM values REPLACE "(^|[^A-Za-z0-9_])trinoke_win($|[^A-Za-z0-9_])" "\\1trinoke_win_${suffix}\\2")
      set_property(TARGET ${variant} PROPERTY ${property} "${values}")
    endif()
  endforeach()
  target_compile_definitions(${variant} PUBLIC ${definition})
endfunction()
