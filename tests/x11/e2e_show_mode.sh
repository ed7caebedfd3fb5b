#!/usr/bin/env bash
# Show mode in real windows: the white splash with the logo in the middle,
# then the last slide stretched over the whole screen, the pointer hidden
# over both; Tab ends nothing, a letter key ends the program with status 0.
. "$(dirname "$0")/e2e_common.sh"

start_xvfb 1280x800 || exit 1
W=1280
H=800
WHITE="255 255 255"

# True when the screenshot shows the splash: white corners, the logo (not
# white) in the middle.
shows_splash() {
    local corners centre
    corners=$(pixels "$1" 2,2 $((W - 3)),2 2,$((H - 3)) $((W - 3)),$((H - 3)))
    centre=$(pixels "$1" $((W / 2)),$((H / 2)) $((W / 2 - 20)),$((H / 2 - 20)) $((W / 2 + 20)),$((H / 2 + 20)))
    ! grep -qv "^$WHITE\$" <<<"$corners" && grep -qv "^$WHITE\$" <<<"$centre"
}

# The splash stands for about a second. Screenshots are taken while it is
# up, until one shows it; on a machine too busy to catch it within that
# second the run is repeated, up to three runs.
caught=0
for attempt in 1 2 3; do
    xdotool mousemove 400 300
    start_ombrivel
    wait_for_windows || finish
    while viewable Form1; do
        screenshot "$WORK/splash.png"
        splash_pointer=$(pointer_shape)
        viewable Form1 || break  # gone while the screenshot was taken
        if shows_splash "$WORK/splash.png"; then
            caught=1
            break
        fi
        sleep 0.05
    done
    [ $caught -eq 1 ] && break
    echo "  (the splash was not caught on attempt $attempt, $(ms_since_launch) ms after start)" >&2
    [ $attempt -lt 3 ] && stop_program
done
if [ $caught -eq 1 ]; then
    pass "splash: white with the logo in the middle"
    # The pointer has not moved: the window that came under it hides it all the same.
    [ "$splash_pointer" = hidden ] && pass "splash: no pointer over it" || fail "splash: the pointer shows over it"
else
    fail "the splash never showed white with the logo: $(echo $(pixels "$WORK/splash.png" 2,2 $((W / 2)),$((H / 2))))"
fi

# Once the splash has gone: Image8, stretched to the screen.
if ! wait_until 5 not_viewable Form1; then fail "the splash never went away"; fi
sleep 1
screenshot "$WORK/slide.png"
read -r SW SH <<<"$(image_size "$RESOURCES/slide8.png")"
expect_picture "the last slide fills the screen" "$WORK/slide.png" "0,0,$W,$H" \
    "$RESOURCES/slide8.png" "0,0,$SW,$SH" "0 123 640 901 1279" "0 97 251 400 533 799"

[ "$(pointer_shape)" = hidden ] && pass "slideshow: no pointer over it" || fail "slideshow: the pointer shows over it"

# Tab alone moves the focus and ends nothing.
xdotool key Tab
sleep 1
running && pass "Tab: still running a second later" || fail "Tab ended the program"

xdotool key a
expect_exit_zero 1 "the key a"
finish
