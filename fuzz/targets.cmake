# The fuzz targets, shared by the libFuzzer build (fuzz/) and the regression runners
# (tests/fuzz/). A target is fuzz/<group>/<name>.cpp with its LLVMFuzzerTestOneInput, its seeds in
# fuzz/<group>/corpus/<name>/ and its kept crash inputs in tests/fuzz/regressions/<group>/<name>/.
# A group is a family's folder (trv, ...) or host, for drvhost's parsers. KORVANE_FUZZ_TARGETS
# lists them as <group>/<name>; korvane_fuzz_inputs adds what each needs beyond its own source.
get_property(KORVANE_FAMILIES GLOBAL PROPERTY KORVANE_FAMILIES)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*/*.cpp)
set(KORVANE_FUZZ_TARGETS)
foreach(src ${fuzz_sources})
  file(RELATIVE_PATH id ${CMAKE_SOURCE_DIR}/fuzz ${src})
  string(REGEX REPLACE "\\.cpp$" "" id ${id})
  list(APPEND KORVANE_FUZZ_TARGETS ${id})
endforeach()
list(SORT KORVANE_FUZZ_TARGETS)

# The executable's name part for target <group>/<name>: <group>_<name>.
function(korvane_fuzz_name id out)
  string(REPLACE "/" "_" name ${id})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Adds to <target> what the fuzz target <id> (<group>/<name>) needs beyond its own source.
function(korvane_fuzz_inputs id target)
  string(REGEX MATCH "^[^/]+" group ${id})
  string(REGEX REPLACE "^[^/]+/" "" name ${id})
  string(TOUPPER ${group} FAM)
  if(NOT FAM IN_LIST KORVANE_FAMILIES AND NOT group STREQUAL "host")
    message(FATAL_ERROR "fuzz/${id}.cpp: fuzz/${group} is neither a family's folder nor host")
  endif()
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/${id}.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  if(FAM IN_LIST KORVANE_FAMILIES)
    # A family's parsers: its configuration core holds them all, with the shared core under it;
    # a family without one yet has its print core, and so have the targets that render drawing
    # records (drawing_records, print_*), since the two cores define the same exports.
    if(TARGET ${group}_config AND NOT name MATCHES "^(drawing_records|print_.*)$")
      target_link_libraries(${target} PRIVATE ${group}_config korvane_testkit)
    else()
      target_link_libraries(${target} PRIVATE ${group}_print korvane_testkit)
    endif()
  elseif(name MATCHES "^(job_file|image_file)$")
    # drvhost's job reader and drawing-call parsers.
    target_link_libraries(${target} PRIVATE drvhost_lib)
  endif()
endfunction()
