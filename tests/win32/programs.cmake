# Windows test programs, built in the Windows builds next to Ombrivel.scr
# (included by Ombrivel/win32.cmake). The native build's tests run them
# under Wine: see tests/win32/CMakeLists.txt.
set(_win32_tests ${CMAKE_SOURCE_DIR}/tests/win32)

# The settings dialog's part in the preview test.
add_executable(preview_host ${_win32_tests}/preview_host.cpp)
target_compile_definitions(preview_host PRIVATE _WIN32_WINNT=0x0600 UNICODE _UNICODE)
target_link_libraries(preview_host PRIVATE user32 shell32)

# Starts a program with a given show command, as a shortcut set to run
# maximized or minimized would.
add_executable(start_with ${_win32_tests}/start_with.cpp)
target_compile_definitions(start_with PRIVATE _WIN32_WINNT=0x0600 UNICODE _UNICODE)
target_link_libraries(start_with PRIVATE shell32 user32)

# The backend's own tests on GoogleTest, built from Debian's googletest
# sources for Windows; only in the x86-64 build, the one that runs under Wine.
set(OMBRIVEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "googletest sources to build for Windows")
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  # the 32-bit build carries the product and the preview host only
elseif(EXISTS ${OMBRIVEL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  if(NOT TARGET gtest)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${OMBRIVEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  add_executable(win32_backend_test
    ${_win32_tests}/backend_fixture.cpp
    ${_win32_tests}/backend_window_test.cpp
    ${_win32_tests}/backend_events_test.cpp
    ${_win32_tests}/input_test.cpp)
  target_include_directories(win32_backend_test PRIVATE ${_win32_tests})
  target_link_libraries(win32_backend_test PRIVATE ui_backend_win32 gtest gtest_main)
else()
  message(STATUS "googletest sources not found at ${OMBRIVEL_GOOGLETEST_SOURCE}: win32_backend_test not built")
endif()
