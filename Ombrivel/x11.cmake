# The Linux program: RunOmbrivel on the X11 backend.
if(TARGET ui_backend_x11)
  add_executable(ombrivel ${CMAKE_CURRENT_LIST_DIR}/main_x11.cpp)
  target_link_libraries(ombrivel PRIVATE ombrivel_program ui_backend_x11)
endif()

# The show for Linux screensaver daemons: the same program in a window it
# is given (see saver_options.h).
add_library(ombrivel_saver_options STATIC ${CMAKE_CURRENT_LIST_DIR}/saver_options.cpp)
target_link_libraries(ombrivel_saver_options PUBLIC base)
if(TARGET ui_backend_x11)
  add_executable(ombrivel-saver ${CMAKE_CURRENT_LIST_DIR}/main_saver.cpp)
  target_link_libraries(ombrivel-saver PRIVATE ombrivel_program ombrivel_saver_options ui_backend_x11)
endif()
