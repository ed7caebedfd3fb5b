# The Linux program, one executable: `ombrivel`, the show on Wayland or X11,
# and, run through the link `ombrivel-saver` beside it, the show for
# screensaver daemons (see main_linux.cpp). The pictures are carried once.
# --help and --version, answered alike by every Linux program of the tree
# (ombrivel-idle and ombrivel-sim too).
add_library(ombrivel_questions STATIC ${CMAKE_CURRENT_LIST_DIR}/gnu_questions.cpp)
# Ombrivel/version.h, written from the project's version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/Ombrivel/version.h @ONLY)
target_include_directories(ombrivel_questions PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})

add_library(ombrivel_linux_choice STATIC ${CMAKE_CURRENT_LIST_DIR}/backend_choice.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/saver_options.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/runtime_lock.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/show_lock.cpp)
target_link_libraries(ombrivel_linux_choice PUBLIC base ombrivel_questions)

add_executable(ombrivel ${CMAKE_CURRENT_LIST_DIR}/main_linux.cpp ${CMAKE_CURRENT_LIST_DIR}/linux_show.cpp
                        ${CMAKE_CURRENT_LIST_DIR}/linux_saver.cpp)
target_link_libraries(ombrivel PRIVATE ombrivel_program ombrivel_linux_choice ui_backend_x11 ui_backend_wayland)

# build/bin/ombrivel-saver: the same program under the saver's name.
add_custom_command(TARGET ombrivel POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E create_symlink ombrivel "$<TARGET_FILE_DIR:ombrivel>/ombrivel-saver"
                   VERBATIM)
