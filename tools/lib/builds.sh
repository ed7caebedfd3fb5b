# shellcheck shell=bash
# The steps that tools/build.sh, tools/release.sh and tools/check-reproducible.sh
# share, sourced by them: the time stamp of a build, and the sequence of
# presets and targets that makes one.

# ombrivel_source_date_epoch DIR: exports SOURCE_DATE_EPOCH, the time every
# stamp of the build is. One given in the environment wins (the convention
# of reproducible builds: whoever rebuilds a release gives its time);
# otherwise it is the time of the last commit of the checkout in DIR, so
# that a commit builds to the same bytes at any time. Outside a git
# checkout (an unpacked source archive) with none given, it stays unset:
# the stamps are then "no time" or the build's own.
ombrivel_source_date_epoch() {
  local dir=$1 epoch
  if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git -C "$dir" log -1 --format=%ct 2>/dev/null); then
    SOURCE_DATE_EPOCH=$epoch
  fi
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
      { echo "SOURCE_DATE_EPOCH '$SOURCE_DATE_EPOCH' is not a count of seconds" >&2; return 1; }
    export SOURCE_DATE_EPOCH
  fi
}

# ombrivel_build [--linux PRESET[:TARGETS]] [--windows ARCH[:TARGETS]]...
#
# Builds the source in the current folder, preset by preset in the order
# given: a Linux preset is configured, built, and its Debian package made
# with cpack in build/; a Windows one, win-ARCH, configured and built. The
# Linux build comes first: the cross builds take its layoutpack and mkico.
# TARGETS are separated by commas; without them a preset builds its own
# (everything, or the build preset's targets).
#
#   ombrivel_build --linux release --windows i686:all,installer --windows x86_64
ombrivel_build() {
  local jobs steps=() step preset targets
  jobs=$(nproc)
  while (($#)); do
    case "$1" in
      --linux) steps+=("linux ${2:?ombrivel_build: --linux needs a preset}") ;;
      --windows) steps+=("windows ${2:?ombrivel_build: --windows needs an architecture}") ;;
      *) echo "ombrivel_build: unknown argument '$1'" >&2; return 2 ;;
    esac
    shift 2
  done
  for step in "${steps[@]}"; do
    preset=${step#* } targets=
    if [[ $preset == *:* ]]; then targets=${preset#*:} preset=${preset%%:*}; fi
    [ "${step%% *}" = windows ] && preset=win-$preset
    cmake --preset "$preset" >/dev/null || return 1
    # shellcheck disable=SC2086 # the targets are words without spaces
    cmake --build --preset "$preset" -j"$jobs" ${targets:+--target ${targets//,/ }} || return 1
    if [ "${step%% *}" = linux ]; then
      (cd build && cpack -G DEB >/dev/null) || return 1
    fi
  done
}
