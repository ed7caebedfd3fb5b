#!/usr/bin/env bash
# 32-bit Wine on one processor: what use_build in wine_session.sh takes for
# the 32-bit runs. qemu's user-mode emulator runs the 32-bit product
# reliably on one processor only: on more it mostly dies as its decoding
# threads start (Wine's "Got unexpected trap -1", then an illegal
# instruction or "stack smashing detected" inside the emulator), seen with
# 2 to 15 processors here and never with one. The x86-64 build, run
# natively, never does: it is the emulator's. Only Wine and what it starts
# (its server, the program) keep to that processor; the test's own tools
# (the screen waiter) run beside it.
set -euo pipefail
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
allowed=${allowed%%,*}
exec taskset -c "${allowed%%-*}" wine "$@"
