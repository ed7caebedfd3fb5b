# The Linux program: RunOmbrivel on the X11 backend.
if(TARGET ui_backend_x11)
  add_executable(ombrivel ${CMAKE_CURRENT_LIST_DIR}/main_x11.cpp)
  target_link_libraries(ombrivel PRIVATE ombrivel_program ui_backend_x11)
endif()
