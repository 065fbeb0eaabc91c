# A second build of a library from the same sources with one definition more:
# the tests' instrumented build, the benchmarks' build with the system's EDIT.
# The caller links what the variant needs.
function(trinoke_library_variant variant base definition)
  get_target_property(sources ${base} SOURCES)
  get_target_property(folder ${base} SOURCE_DIR)
  list(TRANSFORM sources PREPEND "${folder}/")
  add_library(${variant} STATIC ${sources})
  target_compile_definitions(${variant} PUBLIC ${definition})
  get_target_property(definitions ${base} COMPILE_DEFINITIONS)
  if(definitions)
    target_compile_definitions(${variant} PRIVATE ${definitions})
  endif()
  trinoke_warnings(${variant})
endfunction()
