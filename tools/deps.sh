#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ombrivel need, and
# makes this machine able to run the 32-bit Windows product (see
# tools/i386-emulation.sh). Safe to run again: it installs only what is
# missing. Needs root (apt-get, dpkg, binfmt_misc).
#
#   deps.sh          everything the tests need (tools/test.sh)
#   deps.sh --quick  the Linux build with its tests and benchmarks
#                    (tools/test.sh --quick; tools/build.sh without the
#                    Windows builds)
#   deps.sh --run    only what building and running the Linux programs
#                    needs: ombrivel and ombrivel-sim, the `run` preset
#                    (tools/run.sh); on a fresh Debian 12 about 100 MB
#                    of packages (400 MB installed), none for the tests
#
# Every level also takes wlroots' protocols from its Debian source package
# (tools/wlroots-protocols.sh): the Wayland backend needs the layer shell.
# Each package stands in one list: a level installs its own list and those
# of the levels below it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

run_packages=(
  cmake g++ make pkg-config
  libdeflate-dev zlib1g-dev          # inflate: libdeflate on Linux, zlib as the second seam (and the PNG writer of ombrivel-sim)
  libx11-dev libx11-xcb-dev libxext-dev libxrandr-dev  # the X11 backend (X11/Xlib-xcb.h: waits for the server in the poll)
  libwayland-dev libwayland-bin libxkbcommon-dev wayland-protocols  # the Wayland backend (wayland-scanner, xdg-shell, viewporter)
  libsystemd-dev libxss-dev plasma-wayland-protocols   # ombrivel-idle: sd-bus, MIT-SCREEN-SAVER, org_kde_kwin_idle
  dpkg-dev                                              # dpkg-source for wlroots' protocols; the Debian package's dependencies (dpkg-shlibdeps)
)
build_packages=(
  libxfixes-dev                                         # the X11 tests (the pointer's shape)
  libgtest-dev libbenchmark-dev libpng-dev             # tests; libpng is only the benchmark's yardstick
  libglib2.0-dev libpipewire-0.3-dev                   # the mutter tests' client (GDBus, PipeWire): configuring the tests needs them
  file                                                  # cpack's dpkg-shlibdeps step picks the programs out with it (tools/build.sh)
)
test_packages=(
  clang libclang-rt-14-dev                              # libFuzzer targets
  clang-format clang-tidy                               # the formatting and static checks
  mingw-w64 libz-mingw-w64-dev                          # the Windows builds
  xvfb xdotool imagemagick x11-utils                    # end-to-end tests in real X windows
  wine wine64 icoutils binutils-mingw-w64-i686          # the Windows builds under Wine, resource checks
  nsis                                                  # the Windows installer (makensis), tested under Wine
  wine32:i386 qemu-user-static                          # the 32-bit product: 32-bit Wine, run by qemu
  xscreensaver xsecurelock x11-xserver-utils            # the saver run by the real daemons (xhost)
  sway swayidle weston wtype grim                       # end-to-end tests in real Wayland compositors
  kwin-wayland                                          # ... in KWin (Plasma 5.27; its fake-input protocol: plasma-wayland-protocols)
  mutter pipewire                                       # ... in mutter (GNOME 43), its screen cast through PipeWire (the client's libraries: build_packages)
  dbus-daemon xkb-data                                  # their session bus (GDBus: build_packages); the test compositor's keymap
  procps                                                # pgrep, pkill (not in minimal images)
  lintian                                               # the Debian package's check
  zip                                                   # the release's Windows zip (tools/release.sh)
  valgrind
)

for_tests=1 for_build=1
case "${1:-}" in
  --run) for_tests=0 for_build=0 ;;
  --quick) for_tests=0 ;;
  "") ;;
  *) echo "usage: deps.sh [--quick | --run]" >&2; exit 2 ;;
esac
packages=("${run_packages[@]}")
((for_build)) && packages+=("${build_packages[@]}")
((for_tests)) && packages+=("${test_packages[@]}")

# Every step below needs root. Run by another user, the script runs itself
# again under sudo, so that sudo asks once.
if [ "$(id -u)" -ne 0 ]; then
  exec sudo bash "$here/deps.sh" "$@"
fi

# 32-bit Wine comes from Debian's i386 architecture.
if ((for_tests)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "deps: adding the i386 architecture"
  dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# wlroots' protocols (the layer shell) come from its source package.
bash "$here/wlroots-protocols.sh"

if ((for_tests)); then
  bash "$here/i386-emulation.sh"
  bash "$here/libdeflate-source.sh"   # libdeflate for the Windows builds
fi
