#!/usr/bin/env bash
# --version and --help of ombrivel, ombrivel-saver and ombrivel-idle: the
# answer on standard output with status 0, without a window system to show
# on. Where standard output cannot take it (a full disk, a closed standard
# output, a reader gone while SIGPIPE is ignored) one line on standard error
# says so and the status is 1, as with GNU programs.
#   gnu_questions.sh OMBRIVEL VERSION [OMBRIVEL_IDLE]
set -uo pipefail
program=$1 version=$2 idle=${3:-}
saver="$(dirname "$program")/ombrivel-saver"
failed=0
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrivel-questions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The commands, each with the first line of its answer and a line its answer holds.
commands=(
    "ombrivel --version@ombrivel (Ombrivel) $version@ombrivel (Ombrivel) $version"
    "ombrivel --help@Usage: ombrivel [/s | /c]@  --version                 the version, and nothing else"
    "ombrivel-saver --version@ombrivel-saver (Ombrivel) $version@ombrivel-saver (Ombrivel) $version"
    "ombrivel-saver --help@usage: ombrivel-saver [-window-id ID | -root | -window]@usage: ombrivel-saver [-window-id ID | -root | -window]"
    "ombrivel-saver -version@ombrivel-saver (Ombrivel) $version@ombrivel-saver (Ombrivel) $version"
    "ombrivel-saver -help@usage: ombrivel-saver [-window-id ID | -root | -window]@usage: ombrivel-saver [-window-id ID | -root | -window]"
)
if [ -n "$idle" ]; then
    commands+=(
        "ombrivel-idle --version@ombrivel-idle (Ombrivel) $version@ombrivel-idle (Ombrivel) $version"
        "ombrivel-idle --help@Usage: ombrivel-idle [--after DURATION] [--verbose]@  --version         the version, and nothing else"
    )
fi

executable() {
    case $1 in
    ombrivel) echo "$program" ;;
    ombrivel-saver) echo "$saver" ;;
    ombrivel-idle) echo "$idle" ;;
    esac
}

# run WHERE EXE ARG: the command with its standard output WHERE; its status
# in $rc, its standard error in $work/err, its standard output in $work/out.
run() {
    local where=$1 exe=$2 arg=$3
    : >"$work/out"
    case $where in
    file) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" >"$work/out" 2>"$work/err" ;;
    full) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" >/dev/full 2>"$work/err" ;;
    closed) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" >&- 2>"$work/err" ;;
    # With standard input closed as well, the first descriptor the program
    # makes would take the number of standard input, and the next that of
    # standard output.
    all-closed) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" <&- >&- 2>"$work/err" ;;
    # A pipe whose reader is gone, SIGPIPE ignored from the start (as a
    # program started by one that ignores it has it).
    broken-pipe)
        exec {reader_gone}> >(:)
        wait "$!"
        (trap '' PIPE && exec timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg") 1>&"$reader_gone" 2>"$work/err"
        rc=$?
        exec {reader_gone}>&-
        return
        ;;
    esac
    rc=$?
}

for entry in "${commands[@]}"; do
    IFS='@' read -r command first held <<<"$entry"
    name=${command%% *} arg=${command#* }
    exe=$(executable "$name")

    run file "$exe" "$arg"
    if [ "$rc" -ne 0 ]; then
        echo "FAIL: $command: status $rc"; failed=1
    elif [ "$(head -n 1 "$work/out")" != "$first" ] || ! grep -qxF -- "$held" "$work/out" || [ -s "$work/err" ]; then
        printf 'FAIL: %s: printed\n%s\nand on standard error\n%s\n' "$command" "$(cat "$work/out")" "$(cat "$work/err")"
        failed=1
    else
        echo "ok: $command"
    fi

    for where in full:"No space left on device" closed:"Bad file descriptor" all-closed:"Bad file descriptor" \
        broken-pipe:"Broken pipe"; do
        reason=${where#*:} where=${where%%:*}
        run "$where" "$exe" "$arg"
        expected="$name: write error: $reason"
        if [ "$rc" -ne 1 ] || [ "$(cat "$work/err")" != "$expected" ]; then
            printf 'FAIL: %s into %s: status %s, standard error\n%s\n' "$command" "$where" "$rc" "$(cat "$work/err")"
            failed=1
        else
            echo "ok: $command into $where: status 1, '$expected'"
        fi
    done
done
exit "$failed"
