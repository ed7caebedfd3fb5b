# The compositors' end-to-end tests, registered the one way in tests/wayland,
# tests/kwin and tests/mutter: one compositor session per script (or group
# of cases), one launch of the program per case.
#
#   ombrivel_compositor_e2e_tests(PREFIX TOOLS TOOL... CASES CASE...)
#       a test PREFIX_e2e_NAME for each CASE, NAME:TIMEOUT (the folder's own
#       e2e_NAME.sh) or NAME:TIMEOUT:SCRIPT:COMPOSITOR (tests/wayland's
#       e2e_SCRIPT.sh, one body for every compositor, given COMPOSITOR as
#       its first argument). Each script takes OMBRIVEL OMBRIVEL_SIM TOOL...
#       The sessions share the test user (wayland_user) and, their checks
#       being timed (the splash lasts a second), take the real_display lock
#       as well; 77 is a skip (not root).
#
# Needs the targets ombrivel and ombrivel-sim: adds nothing without them.
set(OMBRIVEL_COMPOSITOR_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})

function(ombrivel_compositor_e2e_tests prefix)
  cmake_parse_arguments(PARSE_ARGV 1 _e2e "" "" "TOOLS;CASES")
  if(NOT (TARGET ombrivel AND TARGET ombrivel-sim))
    return()
  endif()
  foreach(_case IN LISTS _e2e_CASES)
    string(REPLACE ":" ";" _case ${_case})
    list(LENGTH _case _fields)
    list(GET _case 0 _name)
    list(GET _case 1 _timeout)
    if(_fields EQUAL 4)
      list(GET _case 2 _script)
      list(GET _case 3 _compositor)
      set(_command ${OMBRIVEL_COMPOSITOR_TESTS_DIR}/e2e_${_script}.sh ${_compositor})
    else()
      set(_command ${CMAKE_CURRENT_SOURCE_DIR}/e2e_${_name}.sh)
    endif()
    add_test(NAME ${prefix}_e2e_${_name}
             COMMAND ${_command} $<TARGET_FILE:ombrivel> $<TARGET_FILE:ombrivel-sim> ${_e2e_TOOLS})
    set_tests_properties(${prefix}_e2e_${_name} PROPERTIES
      LABELS "e2e" TIMEOUT ${_timeout} RESOURCE_LOCK "wayland_user;real_display" SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
