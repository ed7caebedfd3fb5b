#!/usr/bin/env bash
# --version and --help of ombrivel, ombrivel-saver and ombrivel-idle: the
# answer on standard output with status 0, without a window system to show
# on, and with no descriptor to spare (ulimit -n). Where standard output
# cannot take it (a full disk, a closed standard output, a reader gone) one
# line on standard error says so and the status is 1, as with GNU programs:
# SIGPIPE is ignored while the answer is written, however it was given.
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
    # Too few descriptors for the termination signals' pipe: the answer
    # needs none. The descriptors this script was given are closed first,
    # so that the dynamic loader has the one left.
    few-descriptors)
        # shellcheck disable=SC2016 # expanded by the inner shell
        timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY bash -c '
            for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
            ulimit -n 4 && exec "$0" "$1"' "$exe" "$arg" >"$work/out" 2>"$work/err"
        ;;
    full) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" >/dev/full 2>"$work/err" ;;
    closed) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" >&- 2>"$work/err" ;;
    # With standard input closed as well, the first descriptor the program
    # makes would take the number of standard input, and the next that of
    # standard output.
    all-closed) timeout 20 env -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" <&- >&- 2>"$work/err" ;;
    # A pipe whose reader is gone, SIGPIPE ignored from the start (as a
    # program started by one that ignores it has it), or at its default.
    broken-pipe | broken-pipe-default)
        exec {reader_gone}> >(:)
        wait "$!"
        local signal=--ignore-signal=PIPE
        [ "$where" = broken-pipe-default ] && signal=--default-signal=PIPE
        timeout 20 env "$signal" -u WAYLAND_DISPLAY -u DISPLAY "$exe" "$arg" 1>&"$reader_gone" 2>"$work/err"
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

    for where in file few-descriptors; do
        run "$where" "$exe" "$arg"
        if [ "$rc" -ne 0 ]; then
            echo "FAIL: $command into $where: status $rc, standard error $(cat "$work/err")"; failed=1
        elif [ "$(head -n 1 "$work/out")" != "$first" ] || ! grep -qxF -- "$held" "$work/out" || [ -s "$work/err" ]; then
            printf 'FAIL: %s into %s: printed\n%s\nand on standard error\n%s\n' "$command" "$where" \
                "$(cat "$work/out")" "$(cat "$work/err")"
            failed=1
        else
            echo "ok: $command into $where"
        fi
    done

    for where in full:"No space left on device" closed:"Bad file descriptor" all-closed:"Bad file descriptor" \
        broken-pipe:"Broken pipe" broken-pipe-default:"Broken pipe"; do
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
