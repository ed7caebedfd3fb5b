#!/usr/bin/env bash
# `cmake --install` into a scratch prefix whose path holds a blank and a
# quote, once under DESTDIR and once straight:
#   * the saver lands in the hack folder the build was configured with;
#   * the xsecurelock module and the desktop entry name the saver by its
#     installed path (the prefix, never DESTDIR) and start it;
#   * the manual page names that folder;
#   * the install manifest lists every file written;
#   * installing writes nothing into the build tree but CMake's own
#     install_manifest.txt (an install as root must leave no root-owned file
#     behind for the next build); the manifest found there is put back.
#
#   install_test.sh BUILD_DIR HACK_DIR
set -uo pipefail
build=$1
hack_dir=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel install test.XXXXXX")
manifest="$build/install_manifest.txt"
saved_manifest=
if [ -e "$manifest" ]; then
    saved_manifest="$scratch/install_manifest.txt"
    cp -p "$manifest" "$saved_manifest"
fi
restore() {
    if [ -n "$saved_manifest" ]; then cp -p "$saved_manifest" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$scratch"
}
trap restore EXIT

# Every entry of the build tree with its owner; files with size and time.
# ctest's own logs (Testing/) and the manifest are left out.
snapshot() {
    find "$build" \( -path "$build/Testing" -o -path "$manifest" \) -prune -o \
        \( -type d -printf 'd %P %u:%g\n' \) -o -printf '%y %P %u:%g %s %T@\n' | LC_ALL=C sort
}
snapshot >"$scratch/before.txt"

dest="$scratch/dest dir"
prefix="$scratch/pre fix's/usr"
case $hack_dir in
/*) saver="$hack_dir/ombrivel-saver" ;;
*) saver="$prefix/$hack_dir/ombrivel-saver" ;;
esac
module="$prefix/libexec/xsecurelock/saver_ombrivel"
desktop="$prefix/share/applications/screensavers/ombrivel-saver.desktop"
manpage="$prefix/share/man/man6/ombrivel-saver.6.gz"

if DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$scratch/destdir.log" 2>&1; then
    pass "installed under DESTDIR"
else
    fail "cmake --install under DESTDIR: $(tail -n 8 "$scratch/destdir.log")"
fi
[ -e "$scratch/pre fix's" ] && fail "an install under DESTDIR wrote outside it: $(find "$scratch/pre fix's" | head -n 10)"
for file in "$saver" "$module" "$desktop" "$manpage" "$prefix/bin/ombrivel-idle" "$prefix/share/man/man1/ombrivel-idle.1.gz"; do
    [ -f "$dest$file" ] || fail "DESTDIR install: $file is missing"
done
# The manifest names the installed paths (without DESTDIR): removing what it
# lists uninstalls everything.
missing=$(cd "$dest" && find . -type f | sed 's|^\.||' | LC_ALL=C sort | LC_ALL=C comm -23 - <(LC_ALL=C sort "$manifest"))
[ -z "$missing" ] && pass "the install manifest lists every file" ||
    fail "$(wc -l <<<"$missing") files not in install_manifest.txt: $(head -n 10 <<<"$missing")"

if cmake --install "$build" --prefix "$prefix" >"$scratch/straight.log" 2>&1; then
    pass "installed straight into the prefix"
else
    fail "cmake --install: $(tail -n 8 "$scratch/straight.log")"
fi
diff -r "$dest$prefix" "$prefix" >"$scratch/diff.txt" 2>&1 &&
    pass "DESTDIR changes where the files go, not what they say" ||
    fail "the install under DESTDIR differs: $(head -n 10 "$scratch/diff.txt")"

[ -x "$saver" ] && pass "the saver is in the hack folder $hack_dir" || fail "$saver is not installed"
starts_saver() { "$@" --help 2>&1 | grep -q '^usage: ombrivel-saver'; }
starts_saver "$module" && pass "the xsecurelock module starts the installed saver" ||
    fail "the xsecurelock module does not start $saver: $(grep exec "$module")"

# Exec= holds a command line: its first word may be quoted ("..." with \ in
# front of \ " $ and `), and the file's own escapes double every backslash.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
exec_line=${exec_line//\\\\/\\}
if [ "${exec_line:0:1}" = '"' ]; then
    rest=${exec_line:1}
    program=
    while [ -n "$rest" ]; do
        c=${rest:0:1}
        rest=${rest:1}
        if [ "$c" = '\' ]; then
            program+=${rest:0:1}
            rest=${rest:1}
        elif [ "$c" = '"' ]; then
            break
        else
            program+=$c
        fi
    done
    arguments=$rest
else
    program=${exec_line%% *}
    arguments=${exec_line#"$program"}
fi
[ "$program" = "$saver" ] && [ "$arguments" = " --root" ] && starts_saver "$program" &&
    pass "the desktop entry runs the installed saver with --root" ||
    fail "the desktop entry's Exec= does not name $saver: Exec=$exec_line"
try_exec=$(sed -n 's/^TryExec=//p' "$desktop")
[ "${try_exec//\\\\/\\}" = "$saver" ] && pass "the desktop entry's TryExec names the saver" ||
    fail "the desktop entry's TryExec is $try_exec, not $saver"

# In roff a minus is \- and a backslash \e.
roff=${saver%/ombrivel-saver}
roff=${roff//\\/\\e}
roff=${roff//-/\\-}
zcat "$manpage" | grep -qF "$roff" && pass "the manual page names the hack folder" ||
    fail "the manual page does not name $roff"

snapshot >"$scratch/after.txt"
changed=$(diff "$scratch/before.txt" "$scratch/after.txt")
[ -z "$changed" ] && pass "nothing written into the build tree but install_manifest.txt" ||
    fail "installing changed the build tree: $(head -n 20 <<<"$changed")"

[ "$failures" -eq 0 ]
