# Wayland protocols for the programs of this tree: wayland-scanner turns a
# protocol's XML into a client header and its marshalling code at build
# time, in the build tree; nothing generated is kept in the sources.
#
#   ombrivel_wayland_protocol(TARGET XML BASENAME)
#       adds BASENAME-client-protocol.h and BASENAME-protocol.c, made from
#       XML, to TARGET (in a folder of TARGET's own, on its public include path),
#       and links TARGET with libwayland-client. Attach each protocol to one
#       target of a program only: the marshalling code defines the
#       interfaces (xdg_wm_base_interface, ...) that the header declares.
#
# The XML sources:
#   OMBRIVEL_XDG_SHELL_XML               xdg-shell (stable), from wayland-protocols
#   OMBRIVEL_VIEWPORTER_XML              viewporter (stable), from wayland-protocols
#   OMBRIVEL_FRACTIONAL_SCALE_XML        fractional-scale (staging, v1), from wayland-protocols 1.31
#   OMBRIVEL_XDG_OUTPUT_XML              xdg-output (unstable v1), from wayland-protocols
#   OMBRIVEL_EXT_IDLE_NOTIFY_XML         ext-idle-notify (staging, v1), from wayland-protocols 1.27
#   OMBRIVEL_IDLE_INHIBIT_XML            idle-inhibit (unstable v1), from wayland-protocols
#   OMBRIVEL_KDE_IDLE_XML                org_kde_kwin_idle, from plasma-wayland-protocols
#   OMBRIVEL_WLR_LAYER_SHELL_XML         wlr-layer-shell-unstable-v1, from wlroots
#   OMBRIVEL_WLR_VIRTUAL_POINTER_XML     wlr-virtual-pointer-unstable-v1, from wlroots
# wlroots' protocols are in no Debian binary package: tools/wlroots-protocols.sh
# (run by tools/deps.sh) takes them from wlroots' source package and puts
# them in OMBRIVEL_WLR_PROTOCOLS_DIR.
#
# Also: the imported target ombrivel::wayland_client (libwayland-client) and
# ombrivel::xkbcommon. Included by every folder that needs them; safe to
# include more than once.

find_package(PkgConfig REQUIRED)

set(OMBRIVEL_WLR_PROTOCOLS_DIR "/usr/src/wlroots-protocols" CACHE PATH
    "wlroots' protocol XMLs (tools/wlroots-protocols.sh installs them)")

pkg_get_variable(_ombrivel_wp_dir wayland-protocols pkgdatadir)
if(_ombrivel_wp_dir)
  string(REGEX REPLACE "^/+" "/" _ombrivel_wp_dir "${_ombrivel_wp_dir}")
else()
  set(_ombrivel_wp_dir "/usr/share/wayland-protocols")  # Debian's, named in the error below when missing
endif()
set(OMBRIVEL_XDG_SHELL_XML "${_ombrivel_wp_dir}/stable/xdg-shell/xdg-shell.xml")
set(OMBRIVEL_VIEWPORTER_XML "${_ombrivel_wp_dir}/stable/viewporter/viewporter.xml")
set(OMBRIVEL_FRACTIONAL_SCALE_XML "${_ombrivel_wp_dir}/staging/fractional-scale/fractional-scale-v1.xml")
set(OMBRIVEL_XDG_OUTPUT_XML "${_ombrivel_wp_dir}/unstable/xdg-output/xdg-output-unstable-v1.xml")
set(OMBRIVEL_EXT_IDLE_NOTIFY_XML "${_ombrivel_wp_dir}/staging/ext-idle-notify/ext-idle-notify-v1.xml")
set(OMBRIVEL_IDLE_INHIBIT_XML "${_ombrivel_wp_dir}/unstable/idle-inhibit/idle-inhibit-unstable-v1.xml")
set(OMBRIVEL_KDE_IDLE_XML "/usr/share/plasma-wayland-protocols/idle.xml" CACHE FILEPATH
    "org_kde_kwin_idle's XML (Debian: plasma-wayland-protocols)")
set(OMBRIVEL_WLR_LAYER_SHELL_XML "${OMBRIVEL_WLR_PROTOCOLS_DIR}/wlr-layer-shell-unstable-v1.xml")
set(OMBRIVEL_WLR_VIRTUAL_POINTER_XML "${OMBRIVEL_WLR_PROTOCOLS_DIR}/wlr-virtual-pointer-unstable-v1.xml")

pkg_get_variable(_ombrivel_scanner_hint wayland-scanner wayland_scanner)
find_program(OMBRIVEL_WAYLAND_SCANNER NAMES wayland-scanner HINTS "${_ombrivel_scanner_hint}"
             DOC "wayland-scanner (Debian: libwayland-bin)")

if(NOT TARGET ombrivel::wayland_client)
  pkg_check_modules(OMBRIVEL_WAYLAND_CLIENT QUIET IMPORTED_TARGET GLOBAL wayland-client)
  if(TARGET PkgConfig::OMBRIVEL_WAYLAND_CLIENT)
    add_library(ombrivel::wayland_client ALIAS PkgConfig::OMBRIVEL_WAYLAND_CLIENT)
  endif()
endif()
if(NOT TARGET ombrivel::xkbcommon)
  pkg_check_modules(OMBRIVEL_XKBCOMMON QUIET IMPORTED_TARGET GLOBAL xkbcommon)
  if(TARGET PkgConfig::OMBRIVEL_XKBCOMMON)
    add_library(ombrivel::xkbcommon ALIAS PkgConfig::OMBRIVEL_XKBCOMMON)
  endif()
endif()

function(ombrivel_wayland_protocol target xml basename)
  if(NOT EXISTS "${xml}")
    message(FATAL_ERROR "Wayland protocol ${basename}: ${xml} is missing; run tools/deps.sh (as root)")
  endif()
  if(NOT OMBRIVEL_WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-scanner is missing; run tools/deps.sh (as root)")
  endif()
  if(NOT TARGET ombrivel::wayland_client)
    message(FATAL_ERROR "libwayland-client (pkg-config wayland-client) is missing; run tools/deps.sh (as root)")
  endif()

  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}-wayland-protocols")
  set(_header "${_dir}/${basename}-client-protocol.h")
  set(_code "${_dir}/${basename}-protocol.c")
  file(MAKE_DIRECTORY "${_dir}")
  add_custom_command(
    OUTPUT "${_header}"
    COMMAND "${OMBRIVEL_WAYLAND_SCANNER}" client-header "${xml}" "${_header}"
    DEPENDS "${xml}"
    COMMENT "wayland-scanner: ${basename} client header"
    VERBATIM)
  add_custom_command(
    OUTPUT "${_code}"
    COMMAND "${OMBRIVEL_WAYLAND_SCANNER}" private-code "${xml}" "${_code}"
    DEPENDS "${xml}"
    COMMENT "wayland-scanner: ${basename} marshalling code"
    VERBATIM)
  target_sources(${target} PRIVATE "${_header}" "${_code}")
  # As system headers: warnings and checks are for our own code.
  target_include_directories(${target} SYSTEM PUBLIC "${_dir}")
  target_link_libraries(${target} PUBLIC ombrivel::wayland_client)
endfunction()
