#!/usr/bin/env bash
# The first run on a fresh Debian 12 machine: `time bash tools/run.sh` in a
# fresh Debian 12 root (debootstrap), from a fresh clone, without a display
# (so it ends with the contact sheet), packages included. Prints the total
# and where the time went: each step of tools/ scripts that took 0.5 s or
# more, then the packages, the wlroots protocols, configure, build, Debian
# package and contact sheet added up.
#
#   bench/first-run/first_run.sh [--cores N] [REVISION]
#
# REVISION (default HEAD) is cloned from this repository. --cores N runs
# the whole first run on N processors (default 8; run.sh builds with one job
# a processor). Needs root, debootstrap and network access to the Debian
# archive (OMBRIVEL_MIRROR names another mirror than debootstrap's default).
#
# The fresh root is made once, in CHROOT.pristine (beside the checkout;
# OMBRIVEL_FIRST_RUN_CHROOT=CHROOT names another place), and copied to
# CHROOT for every measurement, so each one starts from the same fresh
# machine. /proc, /sys, /dev and /dev/pts are bound into it for the run and unbound
# however it ends. The log and the trace stay in CHROOT/root/first-run.*.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cores=8
case "${1:-}" in
  --cores) cores=$2; shift 2 ;;
esac
revision=${1:-HEAD}
chroot_dir=${OMBRIVEL_FIRST_RUN_CHROOT:-$(dirname "$repo")/chroot-firstrun}
pristine=$chroot_dir.pristine
[ "$(id -u)" -eq 0 ] || { echo "first_run.sh: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "first_run.sh: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }
case "$chroot_dir" in
  /*/*) ;;
  *) echo "first_run.sh: $chroot_dir: give a folder two levels down at least" >&2; exit 2 ;;
esac
case "$chroot_dir" in
  "$repo" | "$repo"/*) echo "first_run.sh: $chroot_dir is inside the checkout" >&2; exit 2 ;;
esac

if [ ! -x "$pristine/usr/bin/apt-get" ]; then
  echo "first_run.sh: making a fresh Debian 12 root in $pristine (debootstrap)"
  rm -rf "$pristine"
  debootstrap bookworm "$pristine" ${OMBRIVEL_MIRROR:+"$OMBRIVEL_MIRROR"} >/dev/null
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  mounted=()
}
trap unmount_all EXIT
if mount | grep -q " $chroot_dir/"; then
  echo "first_run.sh: something is still mounted under $chroot_dir" >&2
  exit 1
fi

echo "first_run.sh: copying the fresh root to $chroot_dir"
rm -rf "$chroot_dir"
cp -a "$pristine" "$chroot_dir"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
git -c advice.detachedHead=false clone -q --no-local "$repo" "$chroot_dir/root/ombrivel"
git -C "$chroot_dir/root/ombrivel" checkout -q --detach "$(git -C "$repo" rev-parse "$revision")"
echo "first_run.sh: $(git -C "$chroot_dir/root/ombrivel" log -1 --format='%h %s' | cut -c1-100)"

for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$chroot_dir/$fs"
  mounted+=("$chroot_dir/$fs")
done

# The trace: every command of the project's own scripts under tools/, with
# the time it started and the process it ran in (BASH_ENV is read by every
# bash that runs a script; only tools/*.sh are traced, nothing of apt's).
cat >"$chroot_dir/root/first-run.trace.sh" <<'EOF'
case $0 in
  */tools/*.sh | tools/*.sh)
    exec 19>>/root/first-run.trace
    BASH_XTRACEFD=19
    PS4='+ ${EPOCHREALTIME} $$ ${BASH_SOURCE[0]##*/}:${LINENO} '
    set -x ;;
esac
EOF
rm -f "$chroot_dir/root/first-run.trace"

echo "first_run.sh: time bash tools/run.sh, on $cores processors, without a display"
start=$(date +%s.%N)
set +e
chroot "$chroot_dir" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM=dumb LANG=C.UTF-8 BASH_ENV=/root/first-run.trace.sh \
  taskset -c "0-$((cores - 1))" bash -c 'cd /root/ombrivel && bash tools/run.sh' >"$chroot_dir/root/first-run.log" 2>&1
status=$?
set -e
end=$(date +%s.%N)
unmount_all
tail -n 3 "$chroot_dir/root/first-run.log"

# Each traced command lasts until the next command of the same script
# process, or, for a script's last command, until the next command of the
# script that started it (the one whose command ran when it began).
awk -v start="$start" -v end="$end" '
  function descends(p, q) {
    while (p in parent) { p = parent[p]; if (p == q) return 1 }
    return 0
  }
  $1 ~ /^\++$/ && $2 ~ /^[0-9]+\.[0-9]+$/ {
    t = $2; pid = $3; where = $4
    cmd = $0; sub(/^\++ [^ ]+ [^ ]+ [^ ]+ /, "", cmd)
    if (!(pid in seen)) { seen[pid] = 1; if (last != "") parent[pid] = last }
    for (p in open)
      if (p == pid || descends(p, pid)) { report(open[p], t - open_t[p]); delete open[p] }
    open[pid] = where " " cmd; open_t[pid] = t; last = pid
  }
  END {
    for (p in open) report(open[p], end - open_t[p])
    printf "\nfirst run: %.1f s in all\n", end - start
    split("packages wlroots-protocols configure build debian-package contact-sheet", order, " ")
    for (i = 1; i <= 6; i++) printf "  %-18s %6.1f s\n", order[i], sum[order[i]]
  }
  function report(line, took,    kind) {
    kind = ""
    if (line ~ /^deps\.sh:/ && line ~ /apt-get (update|install)|dpkg --add-architecture/) kind = "packages"
    else if (line ~ /^deps\.sh:/ && line ~ /wlroots-protocols\.sh/) kind = "wlroots-protocols"
    else if (line ~ /cmake --preset|cmake -S /) kind = "configure"
    else if (line ~ /cmake --build/) kind = "build"
    else if (line ~ /cpack/) kind = "debian-package"
    else if (line ~ /ombrivel-sim/) kind = "contact-sheet"
    if (kind != "") sum[kind] += took
    if (took >= 0.5) printf "%7.1f s  %s\n", took, substr(line, 1, 110) > "/dev/stderr"
  }' "$chroot_dir/root/first-run.trace" 2>&1

if ((status != 0)); then
  echo "first_run.sh: tools/run.sh failed with status $status (the times above are up to there); see $chroot_dir/root/first-run.log" >&2
  exit 1
fi
[ -s "$chroot_dir/root/ombrivel/build/contact-sheet.png" ] || {
  echo "first_run.sh: no contact sheet was written" >&2
  exit 1
}
