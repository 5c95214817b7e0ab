# korvane_module(NAME <deliverable> CORE <static libs...> EXPORTS <symbol...> LINKS <libs...>)
# Builds a deliverable shared library from the family's static core: hidden visibility and a
# version script exporting exactly the listed C entry points, so two modules in one process never
# bind to each other's classes.
function(korvane_module)
  cmake_parse_arguments(M "" "NAME" "CORE;EXPORTS;LINKS" ${ARGN})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}.map)
  set(body "{\n  global:\n")
  foreach(sym ${M_EXPORTS})
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  file(WRITE ${map} "${body}")
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}_module.cpp)
  file(WRITE ${stub} "// The deliverable is its static core; this unit only gives the library a source.\n")
  add_library(${M_NAME} SHARED ${stub})
  set_target_properties(${M_NAME} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS ${map})
  # The cores go in whole (exports and static registrations live there). They are passed as
  # archive files between --whole-archive and --no-whole-archive rather than with the
  # WHOLE_ARCHIVE link feature, because cores also depend on each other (trv_print on
  # trv_shared) and CMake refuses one library linked with two features.
  # A core that has no sources yet (no target) is left out.
  set(core)
  set(cores)
  foreach(lib ${M_CORE})
    if(TARGET ${lib})
      list(APPEND core "$<TARGET_FILE:${lib}>")
      list(APPEND cores ${lib})
    endif()
  endforeach()
  add_dependencies(${M_NAME} ${cores})
  target_link_options(${M_NAME} PRIVATE "LINKER:--whole-archive" ${core} "LINKER:--no-whole-archive")
  target_link_libraries(${M_NAME} PRIVATE ${cores} ${M_LINKS})
  target_link_options(${M_NAME} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  set_property(TARGET ${M_NAME} PROPERTY KORVANE_EXPORTS "${M_EXPORTS}")
endfunction()

# Family static cores are compiled with hidden visibility too, so that what they define stays
# inside the deliverable that links them.
function(korvane_family_library name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
