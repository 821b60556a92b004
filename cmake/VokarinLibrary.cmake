# A static library that may also be linked into a shared library (the tool's
# device module): position-independent code whose calls within the library
# still bind directly.
function(vokarin_linkable_into_module target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
endfunction()

# One static library per engine folder. Every .cpp of the folder belongs to it,
# except the Qt user-interface files (named *_dialog, *_page, *_widget, *_window,
# or main.cpp), which the Qt targets pick up themselves.
#
#   vokarin_engine_library(NAME <name> [DEPENDS <libs>...])
function(vokarin_engine_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_dialog|_page|_widget|_window|/main)\\.cpp$")
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    vokarin_linkable_into_module(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Qt user-interface files of a folder (the complement of the filter above).
function(vokarin_ui_sources out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources INCLUDE REGEX "(_dialog|_page|_widget|_window)\\.cpp$")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# vokarin_module_folders(RELATIVE BUILD): where the programs' modules go, the
# package's private lib folder: RELATIVE to the programs' folder, and BUILD,
# that folder in the build tree (which keeps the installation's layout).
function(vokarin_module_folders relative build)
  include(GNUInstallDirs)
  file(RELATIVE_PATH folder ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/vokarin)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} NORMALIZE
             OUTPUT_VARIABLE build_folder)
  set(${relative} ${folder} PARENT_SCOPE)
  set(${build} ${build_folder} PARENT_SCOPE)
endfunction()
