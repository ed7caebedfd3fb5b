#!/usr/bin/env bash
# ombrivel-idle in KWin 5.27 (virtual, one 1280 x 720 output), which
# offers both idle protocols: the watcher takes ext_idle_notifier_v1. With
# --after 2s the show comes 2 s after the last input, not sooner (a
# screenshot is the runner's splash or Image8); a key ends it with status
# 0; it comes again after the next 2 s; a second watcher ends at once with
# status 0, naming the first; SIGTERM while a show runs ends both, status
# 0. The keys come from kwin_fake_input.
#
#   e2e_kwin.sh OMBRIVEL OMBRIVEL_SIM KWIN_FAKE_INPUT KWIN_SCREENSHOT OMBRIVEL_IDLE
IDLE_E2E_DIR=$(dirname "$0")
. "$IDLE_E2E_DIR/../../kwin/kwin_e2e_common.sh"
IDLE=${5:-}
# KWin counts the idle time with Qt's coarse timers, which may fire up to
# 5% early: 100 ms of 2 s.
IDLE_EARLY_MS=110
. "$IDLE_E2E_DIR/idle_e2e_common.sh"

# q, pressed and let go; KWin has handled each when `point` returns.
idle_key() {
    mark_input_from
    point key q press && point key q release
    local typed=$?
    mark_input_to
    return $typed
}

draw_expected 1280x720
start_kwin 1280 720 1 || exit 1
# The fake input device is made before the watcher: the first input is a key.
pointer_start

watcher_start || idle_finish
expect_said ' watching ext_idle_notifier_v1 (Wayland, wayland-1): the show after 2 seconds without input' \
    "the watcher takes KWin's ext_idle_notifier_v1"
idle_key
expect_show "no input"
expect_second_watcher "a second watcher while the show runs"
end_show_by_key "a key"
expect_show "no input after the key"
watcher_term "SIGTERM while the show runs"

stop_kwin
expect_nothing_left "KWin"
idle_finish
