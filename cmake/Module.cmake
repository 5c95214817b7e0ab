# The entry points of the two deliverables of every family: the framework looks these names up
# and nothing else.
set(KORVANE_PRINT_EXPORTS DllMain GetDriverConfigDependencies CreatePrinterModel CreatePrtDev DestroyPrtDev
  DestroyPrinterModel)
set(KORVANE_CONFIG_EXPORTS DllMain GetDriverConfigDependencies CreatePrinterUiData DestroyPrinterUiData
  CreatePrinterModel DestroyPrinterModel CreatePrinterModelContext DestroyPrinterModelContext
  CreatePrinterInstanceContext DestroyPrinterInstanceContext GetSupportedPrinterFeatures
  GetSupportedPrinterInstanceFeatures ExecutePrinterModelPrintTicketRequest
  ExecutePrinterInstancePrintTicketRequest ComputeTextSize ComputeTextSizeDPI GetPrinterStatus
  ExecuteCommandScript MonitorInterface InitializeProtocolInterface DAL_Printer_Open DAL_Printer_Close
  DAL_Printer_Action DAL_Printer_ActionUI DAL_Printer_ActionFlag DAL_Printer_SendFile DAL_ProxyW
  DAL_Settings_Load DAL_Settings_Save DAL_Settings_Export DAL_Settings_Import DAL_Settings_Reset)

# korvane_module(NAME <deliverable> CORE <static libs...> EXPORTS <symbol...> LINKS <libs...>)
# Builds a deliverable shared library from the family's static core: hidden visibility and a
# version script exporting exactly the listed C entry points, so two modules in one process never
# bind to each other's classes.
function(korvane_module)
  cmake_parse_arguments(M "" "NAME" "CORE;EXPORTS;LINKS" ${ARGN})
  set(gen ${CMAKE_BINARY_DIR}/modules)
  set(map ${gen}/${M_NAME}.map)
  set(body "{\n  global:\n")
  foreach(sym ${M_EXPORTS})
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  file(WRITE ${map} "${body}")
  set(stub ${gen}/${M_NAME}_module.cpp)
  file(WRITE ${stub} "// The deliverable is its static core; this unit only gives the library a source.\n")
  add_library(${M_NAME} SHARED ${stub})
  set_target_properties(${M_NAME} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON LINK_DEPENDS ${map})
  # The cores go in whole (exports and static registrations live there). They are passed as
  # archive files between --whole-archive and --no-whole-archive rather than with the
  # WHOLE_ARCHIVE link feature, because cores also depend on each other (print on shared) and
  # CMake refuses one library linked with two features.
  set(core)
  foreach(lib ${M_CORE})
    list(APPEND core "$<TARGET_FILE:${lib}>")
  endforeach()
  add_dependencies(${M_NAME} ${M_CORE})
  target_link_options(${M_NAME} PRIVATE "LINKER:--whole-archive" ${core} "LINKER:--no-whole-archive")
  target_link_libraries(${M_NAME} PRIVATE ${M_CORE} ${M_LINKS})
  target_link_options(${M_NAME} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  set_property(TARGET ${M_NAME} PROPERTY KORVANE_EXPORTS "${M_EXPORTS}")
endfunction()

# Family static cores are compiled with hidden visibility too, so that what they define stays
# inside the deliverable that links them.
function(korvane_family_library name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# korvane_family(<FAM>): the printer family in Families/<fam>/ (<fam> is <FAM> in lower case).
#   <fam>_shared  Families/<fam>/shared/*.cpp: model, job configuration, stream; in both modules
#   <fam>_print   Families/<fam>/print/*.cpp, on <fam>_shared and the print base
#   <fam>_config  Families/<fam>/config/*.cpp with the common export layer, on <fam>_shared and
#                 the configuration base
#   Korvane_PrintModule_<FAM>, Korvane_ConfigModule_<FAM>: the deliverables.
# The static cores are what the tests link. A part folder may hold a CMakeLists.txt for what only
# that part needs (another library, a definition); it runs with KORVANE_PART set to the part's
# target. The family is appended to the global property KORVANE_FAMILIES, and to
# KORVANE_CONFIG_FAMILIES once it has a configuration module; the tests, fuzz targets and
# benchmarks go through them.
function(korvane_family FAM)
  string(TOLOWER "${FAM}" fam)
  set(dir ${CMAKE_SOURCE_DIR}/Families/${fam})
  # A family is built print side first: until its configuration part has sources, it has no
  # configuration core and no configuration module.
  set(parts)
  foreach(part shared print config)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/${part}/*.cpp)
    if(NOT sources)
      if(part STREQUAL "config")
        continue()
      endif()
      message(FATAL_ERROR "korvane_family(${FAM}): no sources in Families/${fam}/${part}")
    endif()
    korvane_family_library(${fam}_${part} ${sources})
    target_include_directories(${fam}_${part} PUBLIC ${dir}/${part})
    list(APPEND parts ${part})
  endforeach()
  target_link_libraries(${fam}_shared PUBLIC Korvane_DriverCore)
  target_link_libraries(${fam}_print PUBLIC ${fam}_shared Korvane_PrintBase Korvane_DriverCore)
  if(TARGET ${fam}_config)
    target_link_libraries(${fam}_config PUBLIC common_config ${fam}_shared Korvane_ConfigBase Korvane_DriverCore)
  endif()
  foreach(part ${parts})
    if(EXISTS ${dir}/${part}/CMakeLists.txt)
      set(KORVANE_PART ${fam}_${part})
      add_subdirectory(${dir}/${part} ${CMAKE_BINARY_DIR}/Families/${fam}/${part})
    endif()
  endforeach()

  # Only the print core is linked whole (it holds the exports and the factory registration); the
  # shared core comes in through the print core's own dependency, as far as it is used.
  korvane_module(NAME Korvane_PrintModule_${FAM} CORE ${fam}_print
    LINKS Korvane_PrintBase Korvane_DriverCore PkgConfig::TINYXML2
    EXPORTS ${KORVANE_PRINT_EXPORTS})
  set_property(GLOBAL APPEND PROPERTY KORVANE_FAMILIES ${FAM})
  if(TARGET ${fam}_config)
    korvane_module(NAME Korvane_ConfigModule_${FAM} CORE ${fam}_config ${fam}_shared
      LINKS Korvane_ConfigBase Korvane_DriverCore PkgConfig::TINYXML2
      EXPORTS ${KORVANE_CONFIG_EXPORTS})
    set_property(GLOBAL APPEND PROPERTY KORVANE_CONFIG_FAMILIES ${FAM})
  endif()
endfunction()
