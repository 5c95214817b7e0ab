# The fuzz targets, shared by the libFuzzer build (fuzz/) and the regression runners
# (tests/fuzz/). Each target is fuzz/<name>.cpp with its LLVMFuzzerTestOneInput, plus what
# korvane_fuzz_inputs adds below.
set(KORVANE_FUZZ_TARGETS protocol_reply status_reply info_reply file_header job_unit job_file image_file model_file)

# Adds to <target> what the fuzz target <name> needs beyond its own source.
function(korvane_fuzz_inputs name target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  if(name MATCHES "^(protocol_reply|status_reply|info_reply|job_unit)$")
    target_link_libraries(${target} PRIVATE trv_config korvane_testkit)
  elseif(name MATCHES "^(file_header|model_file)$")
    target_link_libraries(${target} PRIVATE trv_shared)
  elseif(name MATCHES "^(job_file|image_file)$")
    # drvhost's job reader and drawing-call parsers.
    target_link_libraries(${target} PRIVATE drvhost_lib)
  endif()
endfunction()
