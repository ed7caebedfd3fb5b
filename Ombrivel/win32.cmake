# The Windows program: Ombrivel.scr, a GUI-subsystem executable that needs
# nothing but Windows itself (the C++ runtime, winpthread and zlib are
# linked in), with its layouts, icon, manifest and version record as
# resources.
set(_resource_script ${CMAKE_SOURCE_DIR}/resources/Ombrivel.rc)

add_executable(Ombrivel WIN32 main_win32.cpp ${_resource_script})
set_target_properties(Ombrivel PROPERTIES SUFFIX .scr)
target_link_libraries(Ombrivel PRIVATE ombrivel_program ui_backend_win32)
target_link_options(Ombrivel PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
# No time in the file header (the linker would write the link's, or
# SOURCE_DATE_EPOCH's): the same source gives the same bytes however and
# whenever it is built.
target_link_options(Ombrivel PRIVATE -Wl,--no-insert-timestamp)

# The version record, written from the project's version.
configure_file(${CMAKE_SOURCE_DIR}/resources/ombrivel-version.rc.in ${CMAKE_BINARY_DIR}/resources/ombrivel-version.rc
               @ONLY)

# The resource compiler finds the files the script names in these folders:
# the packed layouts, the icon file and the version record are made in the
# build tree.
target_include_directories(Ombrivel PRIVATE ${CMAKE_BINARY_DIR}/resources ${CMAKE_SOURCE_DIR}/resources)
set_property(SOURCE ${_resource_script} APPEND PROPERTY OBJECT_DEPENDS
  ${OMBRIVEL_PACKED_LAYOUTS} ${OMBRIVEL_ICON_FILE}
  ${CMAKE_SOURCE_DIR}/resources/Ombrivel.manifest ${CMAKE_BINARY_DIR}/resources/ombrivel-version.rc)
add_dependencies(Ombrivel packed_layouts ombrivel_icon)

# Small Windows programs the end-to-end tests run under Wine.
include(${CMAKE_SOURCE_DIR}/tests/win32/programs.cmake OPTIONAL)
