# Our libraries and the program come in variants built from the same
# sources and settings: as shipped; the tests' build (TRINOKE_INSTRUMENTED:
# the holders count their live objects, and a call can be made to fail on
# purpose); the benchmarks' peer (TRINOKE_SYSTEM_EDIT: the text boxes are
# the system's EDIT control). A target's sources and settings are written
# once, in a function given the target's name and the variant's suffix;
# trinoke_variants calls it for each variant, so whatever it adds reaches
# every variant, and a library of ours that it links, linked with the same
# suffix, is that library's same variant:
#
#   function(define_trinoke_app target suffix)
#     add_library(${target} STATIC inipath.cpp zandrek1.cpp)
#     target_link_libraries(${target} PUBLIC trinoke_win${suffix})
#   endfunction()
#   trinoke_variants(trinoke_app define_trinoke_app)
#
# makes trinoke_app, trinoke_app_instrumented and trinoke_app_system_edit;
# VARIANTS names fewer. The variants are built only when something uses them.
function(trinoke_variants name define)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "VARIANTS")
  if(NOT arg_VARIANTS)
    set(arg_VARIANTS instrumented system_edit)
  endif()
  cmake_language(CALL ${define} ${name} "")
  trinoke_warnings(${name})
  foreach(variant IN LISTS arg_VARIANTS)
    set(target ${name}_${variant})
    cmake_language(CALL ${define} ${target} _${variant})
    string(TOUPPER "TRINOKE_${variant}" definition)
    target_compile_definitions(${target} PUBLIC ${definition})
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    trinoke_warnings(${target})
  endforeach()
endfunction()
