#!/usr/bin/env bash
# The Debian package, made here by cpack from the build (as tools/build.sh
# makes it, but into a scratch folder):
#   * making it leaves install_manifest.txt, the manifest of
#     `cmake --install`, alone (an install as root must not stop it);
#   * lintian finds no error in it;
#   * apt finds every dependency in this Debian's archive
#     (apt-get install --simulate, which changes nothing);
#   * installed into a throw-away root with dpkg, it holds the files the
#     daemons look for, its saver runs, and purged it leaves nothing.
#
#   package_test.sh BUILD_DIR VERSION HACK_DIR
set -uo pipefail
build=$1
version=$2
hack_dir=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

for tool in cpack lintian dpkg dpkg-shlibdeps apt-get; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/deps.sh installs it)"; exit 1; }
done
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: $build/CPackConfig.cmake is missing: configure the build first"; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"

manifest="$build/install_manifest.txt"
manifest_state() { [ -e "$manifest" ] && stat -c '%U:%G %s %Y' "$manifest" && md5sum <"$manifest" || echo absent; }
manifest_before=$(manifest_state)
if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.txt" 2>&1; then
    pass "cpack made the package"
else
    echo "FAIL: cpack cannot make the package: $(tail -n 10 "$scratch/cpack.txt")"
    exit 1
fi
[ "$(manifest_state)" = "$manifest_before" ] && pass "making the package left install_manifest.txt alone" ||
    fail "making the package rewrote $manifest"
deb="$scratch/package/ombrivel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: cpack made no $(basename "$deb"): $(ls "$scratch/package")"; exit 1; }

lintian --fail-on error "$deb" >"$scratch/lintian.txt" 2>&1 && pass "lintian: no error" ||
    fail "lintian: $(grep '^E:' "$scratch/lintian.txt")"

if [ "$(id -u)" -eq 0 ]; then
    apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt-simulate.txt" 2>&1 &&
        pass "apt resolves the dependencies" || fail "apt cannot install it: $(tail -n 5 "$scratch/apt-simulate.txt")"
else
    echo "(not root: apt's simulation left out)"
fi

mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The dependencies are this machine's, not the empty root's.
dpkg_root() { dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
if dpkg_root -i "$deb" >"$scratch/dpkg-install.txt" 2>&1; then
    pass "installed into a throw-away root"
else
    fail "dpkg cannot install it: $(tail -n 5 "$scratch/dpkg-install.txt")"
fi
# The package's prefix is /usr; the saver goes in the configured hack folder.
case $hack_dir in
/*) saver="$hack_dir/ombrivel-saver" ;;
*) saver="/usr/$hack_dir/ombrivel-saver" ;;
esac
for file in usr/bin/ombrivel usr/bin/ombrivel-idle "${saver#/}" usr/libexec/xsecurelock/saver_ombrivel \
    usr/share/xscreensaver/config/ombrivel-saver.xml usr/share/applications/screensavers/ombrivel-saver.desktop \
    usr/share/man/man1/ombrivel.1.gz usr/share/man/man1/ombrivel-idle.1.gz usr/share/man/man6/ombrivel-saver.6.gz \
    usr/share/doc/ombrivel/copyright; do
    [ -e "$root/$file" ] || fail "/$file is not installed"
done
"$root/usr/bin/ombrivel-idle" --version | grep -qx "ombrivel-idle (Ombrivel) $version" &&
    pass "the installed watcher runs" || fail "the installed watcher does not run"
[ -x "$root$saver" ] && "$root$saver" --help | grep -q '^usage: ombrivel-saver' && pass "the installed saver runs" ||
    fail "the installed saver does not run"
grep -qxF "exec $saver \"\$@\"" "$root/usr/libexec/xsecurelock/saver_ombrivel" &&
    pass "the xsecurelock module names the saver" || fail "the xsecurelock module does not name $saver"
desktop="$root/usr/share/applications/screensavers/ombrivel-saver.desktop"
grep -qxF "Exec=$saver --root" "$desktop" && grep -qxF "TryExec=$saver" "$desktop" &&
    pass "the desktop entry names the saver" || fail "the desktop entry does not name $saver: $(grep Exec "$desktop")"

dpkg_root --purge ombrivel >"$scratch/dpkg-purge.txt" 2>&1 || fail "dpkg cannot purge it: $(tail -n 5 "$scratch/dpkg-purge.txt")"
left=$(cd "$root" && find usr -type f 2>/dev/null)
[ -z "$left" ] && pass "purged: no file left" || fail "files left after the purge: $left"

[ "$failures" -eq 0 ]
