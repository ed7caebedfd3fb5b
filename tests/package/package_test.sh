#!/usr/bin/env bash
# The Debian package the build makes (tools/build.sh runs cpack):
#   * lintian finds no error in it;
#   * apt finds every dependency in this Debian's archive
#     (apt-get install --simulate, which changes nothing);
#   * installed into a throw-away root with dpkg, it holds the files the
#     daemons look for, its saver runs, and purged it leaves nothing.
#
#   package_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
deb="$build/ombrivel_${version}_$(dpkg --print-architecture).deb"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

[ -f "$deb" ] || { echo "FAIL: $deb is missing: tools/build.sh makes it (cpack in build/)"; exit 1; }
for tool in lintian dpkg apt-get; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/deps.sh installs it)"; exit 1; }
done

lintian --fail-on error "$deb" >"$build/lintian.txt" 2>&1 && pass "lintian: no error" ||
    fail "lintian: $(grep '^E:' "$build/lintian.txt")"

if [ "$(id -u)" -eq 0 ]; then
    apt-get install --simulate --no-install-recommends "$deb" >"$build/apt-simulate.txt" 2>&1 &&
        pass "apt resolves the dependencies" || fail "apt cannot install it: $(tail -n 5 "$build/apt-simulate.txt")"
else
    echo "(not root: apt's simulation left out)"
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-dpkg-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The dependencies are this machine's, not the empty root's.
dpkg_root() { dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"; }
if dpkg_root -i "$deb" >"$build/dpkg-install.txt" 2>&1; then
    pass "installed into a throw-away root"
else
    fail "dpkg cannot install it: $(tail -n 5 "$build/dpkg-install.txt")"
fi
for file in usr/bin/ombrivel usr/libexec/xscreensaver/ombrivel-saver usr/libexec/xsecurelock/saver_ombrivel \
    usr/share/xscreensaver/config/ombrivel-saver.xml usr/share/applications/screensavers/ombrivel-saver.desktop \
    usr/share/man/man1/ombrivel.1.gz usr/share/man/man6/ombrivel-saver.6.gz usr/share/doc/ombrivel/copyright; do
    [ -e "$root/$file" ] || fail "/$file is not installed"
done
[ -x "$root/usr/libexec/xscreensaver/ombrivel-saver" ] && "$root/usr/libexec/xscreensaver/ombrivel-saver" --help |
    grep -q '^usage: ombrivel-saver' && pass "the installed saver runs" || fail "the installed saver does not run"
grep -qx 'exec /usr/libexec/xscreensaver/ombrivel-saver "$@"' "$root/usr/libexec/xsecurelock/saver_ombrivel" &&
    pass "the xsecurelock module names the saver" || fail "the xsecurelock module does not name /usr/libexec/xscreensaver/ombrivel-saver"
dpkg_root -L ombrivel >"$build/package-files.txt" 2>&1

dpkg_root --purge ombrivel >"$build/dpkg-purge.txt" 2>&1 || fail "dpkg cannot purge it: $(tail -n 5 "$build/dpkg-purge.txt")"
left=$(cd "$root" && find usr -type f 2>/dev/null)
[ -z "$left" ] && pass "purged: no file left" || fail "files left after the purge: $left"

[ "$failures" -eq 0 ]
