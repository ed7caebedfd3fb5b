# The project's version, its one place: the top CMakeLists.txt includes
# this file and gives the version to project(), and the scripts ask CMake
# for it the same way (tools/release.sh):
#
#   cmake -P cmake/version.cmake      prints the version
#
# Three numbers, as Windows' version records and the Debian package want.
set(OMBRIVEL_PROJECT_VERSION 1.0.0)

if(NOT OMBRIVEL_PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "cmake/version.cmake: '${OMBRIVEL_PROJECT_VERSION}' is not three numbers")
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${OMBRIVEL_PROJECT_VERSION}")
endif()
