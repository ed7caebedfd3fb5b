# Run while installing (cmake --install, cpack): writes the files that name
# ombrivel-saver by its installed path, which is known only then (--prefix,
# the package's /usr):
#
#   ombrivel-saver itself, a relative link to the program in the bin folder
#   (the one program is the saver under that name), xsecurelock's module,
#   the desktop entry for MATE and xfce4-screensaver, and the manual page
#   ombrivel-saver.6.gz.
#
# Each is configured straight into its place, DESTDIR honoured, and listed in
# the install manifest as file(INSTALL) would list it. Nothing is written into
# the build tree, so an install as root leaves no file there that the next
# build as its owner cannot replace.
#
# The folders are as GNUInstallDirs gives them: under the prefix, or absolute.

# A folder's full path once installed.
function(_ombrivel_full_path variable dir)
  if(IS_ABSOLUTE "${dir}")
    set(${variable} "${dir}" PARENT_SCOPE)
  else()
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# `template` configured into `dir`/`name` (dir a full path, DESTDIR not
# applied yet) with the @ONLY variables set by the caller.
macro(_ombrivel_configure template dir name)
  set(_installed "${dir}/${name}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${dir}")
  configure_file("${template}" "$ENV{DESTDIR}${_installed}" @ONLY ${ARGN})
endmacro()

# Text a shell takes as one word: as it is when nothing in it is special,
# else in single quotes.
function(_ombrivel_shell_word variable text)
  if(text MATCHES "^[-A-Za-z0-9_./+,:=@]+$")
    set(${variable} "${text}" PARENT_SCOPE)
  else()
    string(REPLACE "'" "'\\''" text "${text}")
    set(${variable} "'${text}'" PARENT_SCOPE)
  endif()
endfunction()

# A desktop entry's string value: a backslash is written twice.
function(_ombrivel_desktop_string variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The program of a desktop entry's Exec= line: as it is when nothing in it
# is reserved, else in double quotes with \ " ` $ escaped; % is a field code
# and is doubled. Then escaped as any string value.
function(_ombrivel_desktop_program variable text)
  if(NOT text MATCHES "^[-A-Za-z0-9_./+,:=@]+$")
    string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" text "${text}")
    set(text "\"${text}\"")
  endif()
  string(REPLACE "%" "%%" text "${text}")
  _ombrivel_desktop_string(text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# A path as a roff macro argument in double quotes: \e for a backslash, \-
# for a minus, \(dq for a double quote.
function(_ombrivel_roff variable text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "\"" "\\(dq" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# ombrivel_install_entries(SOURCE_DIR dir BINDIR dir HACK_DIR dir LIBEXECDIR dir
#                          DATADIR dir MANDIR dir GZIP program)
# SOURCE_DIR holds the templates; the other folders are GNUInstallDirs'
# (HACK_DIR: where ombrivel-saver is installed).
function(ombrivel_install_entries)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "SOURCE_DIR;BINDIR;HACK_DIR;LIBEXECDIR;DATADIR;MANDIR;GZIP;VERSION" "")
  _ombrivel_full_path(bin_dir "${arg_BINDIR}")
  _ombrivel_full_path(hack_dir "${arg_HACK_DIR}")
  _ombrivel_full_path(libexec_dir "${arg_LIBEXECDIR}")
  _ombrivel_full_path(data_dir "${arg_DATADIR}")
  _ombrivel_full_path(man_dir "${arg_MANDIR}")
  set(saver "${hack_dir}/ombrivel-saver")
  set(module_dir "${libexec_dir}/xsecurelock")
  set(desktop_dir "${data_dir}/applications/screensavers")
  set(manifest "${CMAKE_INSTALL_MANIFEST_FILES}")

  file(RELATIVE_PATH link_target "${hack_dir}" "${bin_dir}/ombrivel")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${hack_dir}")
  file(REMOVE "$ENV{DESTDIR}${saver}")
  file(CREATE_LINK "${link_target}" "$ENV{DESTDIR}${saver}" SYMBOLIC)
  message(STATUS "Installing: $ENV{DESTDIR}${saver} -> ${link_target}")
  list(APPEND manifest "${saver}")

  _ombrivel_shell_word(OMBRIVEL_SAVER_SHELL "${saver}")
  _ombrivel_configure("${arg_SOURCE_DIR}/saver_ombrivel.in" "${module_dir}" saver_ombrivel
                      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  message(STATUS "Installing: $ENV{DESTDIR}${_installed}")
  list(APPEND manifest "${_installed}")

  _ombrivel_desktop_program(OMBRIVEL_SAVER_EXEC "${saver}")
  _ombrivel_desktop_string(OMBRIVEL_SAVER_STRING "${saver}")
  _ombrivel_configure("${arg_SOURCE_DIR}/ombrivel-saver.desktop.in" "${desktop_dir}" ombrivel-saver.desktop
                      FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  message(STATUS "Installing: $ENV{DESTDIR}${_installed}")
  list(APPEND manifest "${_installed}")

  # Compressed reproducibly (no name, no time), as the other manual pages.
  set(OMBRIVEL_VERSION "${arg_VERSION}")
  _ombrivel_roff(OMBRIVEL_HACK_DIR_ROFF "${hack_dir}")
  _ombrivel_roff(OMBRIVEL_MODULE_ROFF "${module_dir}/saver_ombrivel")
  _ombrivel_roff(OMBRIVEL_DESKTOP_DIR_ROFF "${desktop_dir}")
  _ombrivel_configure("${arg_SOURCE_DIR}/ombrivel-saver.6.in" "${man_dir}/man6" ombrivel-saver.6
                      FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND "${arg_GZIP}" -9 -n -f "$ENV{DESTDIR}${_installed}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress $ENV{DESTDIR}${_installed}: ${status}")
  endif()
  message(STATUS "Installing: $ENV{DESTDIR}${_installed}.gz")
  list(APPEND manifest "${_installed}.gz")

  set(CMAKE_INSTALL_MANIFEST_FILES "${manifest}" PARENT_SCOPE)
endfunction()
