#!/usr/bin/env bash
# The program under valgrind's memcheck on the headless backend, from start
# to exit: the show ended by a key, and a preview ended by its host going
# away. Any memory error or leak fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim="$root/build/bin/ombrivel-sim"
run() {
  valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible "$sim" "$@"
}
echo "== valgrind: show mode, ended by a key"
printf 'wait 2500\nmove 961 540\nkey a\n' | run --until 6000 --script - -- /s | tail -2
echo "== valgrind: preview, ended when the host goes"
printf 'wait 11000\ndestroy-host\n' | run --host 152x112 --until 20000 --script - -- /p HOST | tail -2
echo "valgrind: no errors, nothing leaked"
