#!/usr/bin/env bash
# The X server goes away under the running program: the program ends by
# itself (no hang, no crash) with status 0.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
start_ombrivel
wait_for_windows || finish
sleep 0.5
stop_xvfb
expect_exit_zero 5 "the display lost"
finish
