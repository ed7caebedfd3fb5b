# decode_slides (see decode_slides.cpp), for Linux and for Windows; on
# Windows it carries the packed layout as a resource, as the program does.
if(WIN32)
  add_executable(decode_slides ${CMAKE_CURRENT_LIST_DIR}/decode_slides.cpp ${CMAKE_CURRENT_LIST_DIR}/decode_slides.rc)
  target_include_directories(decode_slides PRIVATE ${CMAKE_BINARY_DIR}/resources)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/decode_slides.rc APPEND PROPERTY OBJECT_DEPENDS ${OMBRIVEL_PACKED_LAYOUTS})
  add_dependencies(decode_slides packed_layouts)
else()
  add_executable(decode_slides ${CMAKE_CURRENT_LIST_DIR}/decode_slides.cpp)
endif()
target_link_libraries(decode_slides PRIVATE ui layout ombrivel_resources)
