#!/usr/bin/env bash
# The show under a process limit that leaves no room for a second thread
# (ulimit -u 1, as a new user of a small container has it): the pictures
# are decoded on the one thread there is, and the show runs as always.
# Root is exempt from the limit, so the run is an ordinary user's (nobody).
#
#   thread_limit.sh OMBRIVEL_SIM
set -uo pipefail
sim=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: running as another user needs root"
    exit 77
fi
# LeakSanitizer (in the sanitizer build) needs a thread of its own at the
# end, which the limit refuses; the other tests look for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
trace=$(timeout 60 setpriv --reuid=65534 --regid=65534 --clear-groups \
    bash -c 'ulimit -u 1 && exec "$0" --until 11000 -- /s' "$sim" 2>&1)
status=$?
echo "$trace"
if [ "$status" -ne 0 ]; then
    echo "FAIL: the show ended with status $status under ulimit -u 1"
    exit 1
fi
for line in "0 slide Image8" "1000 splash hidden" "10000 slide Image2" "11000 exit 0"; do
    grep -qx "$line" <<<"$trace" || { echo "FAIL: no '$line' in the trace"; exit 1; }
done
echo "ok: the show ran on one thread"
