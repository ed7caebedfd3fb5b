# Sourced by sway_session.sh, weston_session.sh, ../kwin/kwin_session.sh
# and ../mutter/mutter_session.sh: what a headless compositor session of
# the end-to-end tests needs around the compositor, and the one interface
# to all four.
#
# Compositors and the programs shown in them run as an ordinary user of
# their own, ombrivel-wl (sway refuses to run as root), made once with no
# home and no login; OMBRIVEL_TEST_USER names another, so that two clones
# can run their sessions side by side. Each session gets a fresh folder (in /tmp, which that
# user can reach; a TMPDIR under /root would not do) with the user's
# XDG_RUNTIME_DIR (runtime/, mode 0700, the user's) and HOME (home/).
#
#   as_user CMD...        runs CMD as that user in the session: a clean
#                         environment with PATH, HOME, XDG_RUNTIME_DIR,
#                         WAYLAND_DISPLAY (and SWAYSOCK in sway), plus the
#                         sanitizers' options and OMBRIVEL_* when set.
#   as_user_bg LOG CMD... the same in the background, its output in LOG;
#                         sets WL_BG_PID to CMD's own pid (`as_user CMD &`
#                         would give the pid of a subshell around it)
#   user_command CMD...   sets the array WL_COMMAND to that command line
#                         None of these bounds CMD's time: wrap it in
#                         `timeout` where it could hang.
#   screenshot FILE       a picture of the whole screen, at its scale:
#                         COMPOSITOR_screenshot (sway: grim's PNG, which
#                         also takes an output's name after FILE; Weston:
#                         weston-screenshooter's PNG; KWin and mutter: PPM)
#   png_size FILE         prints "WIDTH HEIGHT" of a PNG
#   pixel FILE X Y        prints "R G B" (0-255) of one pixel (ImageMagick)
#   user_processes        lists the processes of the user that still run
#   no_user_process       true when none runs
#   kill_user_processes   ends them all (end_user_processes)
#   stop_process PID      end_process PID: SIGTERM, up to 3 s to end, then
#                         SIGKILL; reaped
#   (../shell/e2e_common.sh, sourced here, has the rest: wait_until, alive,
#   not_alive, end_process, now_ms, fail, pass, finish, ...)
#   wayland_session_begin / wayland_session_end
#                         what start_sway/start_weston and stop_sway/
#                         stop_weston do around the compositor
#
# The interface to a compositor, whichever runs (a file a compositor:
# start_NAME and stop_NAME, NAME_screenshot, and what differs below):
#   session_start NAME [ARGS...]  start_NAME ARGS (sway, weston, kwin, mutter)
#                         with its defaults: one 1280x720 screen at scale 1;
#                         sets WL_COMPOSITOR once it starts
#   session_stop          stop_NAME of the one that runs
#   session_input CMD     one command to its input client (sway: pointer,
#                         KWin: pointer to kwin_fake_input, mutter: remote);
#                         Weston has none
#   compositor_pid        the compositor's own pid (KWin's is not
#                         WL_COMPOSITOR_PID, dbus-run-session, its parent)
#   compositor_kill SIGNAL  SIGNAL to it, bash told to say nothing of it
#   session_outlived      true when nothing of the user runs but what may
#                         outlive the compositor (NAME_outlived where the
#                         file has one: mutter's bus and PipeWire)
#   session_start_failed WHAT LOG   says that WHAT did not start, with the
#                         end of $WL_DIR/LOG, and stops the session
#   session_bus_start     a session bus of the user's at
#                         $WL_RUNTIME_DIR/bus, where a desktop's is; sets
#                         SESSION_BUS (its address) and SESSION_BUS_PID
#
# Clients read one command a line and answer each with one line (the
# input clients, mutter_remote, the idle tests' peers):
#   line_client_start NAME ERR CMD...   CMD as the user, a coprocess, its
#                         standard error in ERR; it holds no other client's
#                         pipes
#   line_client NAME SECONDS LINE   sends LINE; LINE_REPLY is the answer, and
#                         false when none came within SECONDS
#   line_command NAME SECONDS LINE  line_client, true when the answer is
#                         `ok`; otherwise says so (with the client's errors)
#                         and stops the client, so that the next starts anew
#   line_client_read NAME SECONDS   reads a line it says by itself
#   line_client_running NAME
#   line_client_stop NAME closes its input, up to 3 s for its end, then
#                         kills it; LINE_CLIENT_STATUS is its status or
#                         "killed"
#   line_client_pipes     every client's pipes, for a child to close
#
#   wayland_cleanup       kills every process of the user and removes the
#                         session's folder. Set as the EXIT trap when this
#                         file is sourced; a script with its own EXIT trap
#                         calls it from there.
#
# Only one session at a time can use the user: every CTest test that
# sources these scripts takes RESOURCE_LOCK wayland_user, and a session
# that starts stops whatever an earlier, killed run left of the user.
#
# Needs root (to create the user and to switch to it): scripts exit 77
# (skipped) otherwise.

if [ -z "${WAYLAND_SESSION_COMMON:-}" ]; then
WAYLAND_SESSION_COMMON=1

. "$(dirname "${BASH_SOURCE[0]}")/../shell/e2e_common.sh"

readonly WL_USER=${OMBRIVEL_TEST_USER:-ombrivel-wl}
WL_DIR=               # the session's folder: runtime/, home/, logs
WL_COMPOSITOR=        # sway or weston while one runs
WL_COMPOSITOR_PID=
WL_RUNTIME_DIR=
WL_HOME=

# The user, made once. Exits 77 without root.
wayland_user_ready() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIP: the compositor runs as the user $WL_USER; switching to it needs root"
        exit 77
    fi
    id "$WL_USER" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER" ||
        {
            echo "FAIL: cannot create the user $WL_USER" >&2
            return 1
        }
}

# The user's processes that still run (a client whose compositor died
# first, weston-desktop-shell, is a zombie: ended), and their end.
user_processes() { user_processes_of "$WL_USER"; }
no_user_process() { no_process_of "$WL_USER"; }
kill_user_processes() { end_user_processes "$WL_USER"; }

# A fresh session folder; stops what an earlier run left of the user.
wayland_session_begin() {
    wayland_user_ready || return 1
    if ! no_user_process; then
        echo "note: stopping what an earlier run left of $WL_USER:" >&2
        user_processes >&2
        kill_user_processes || {
            echo "FAIL: processes of $WL_USER will not end" >&2
            return 1
        }
    fi
    unset WAYLAND_DISPLAY SWAYSOCK
    WL_DIR=$(mktemp -d /tmp/ombrivel-wayland.XXXXXX) || return 1
    chmod 711 "$WL_DIR"
    WL_RUNTIME_DIR=$WL_DIR/runtime
    WL_HOME=$WL_DIR/home
    install -d -m 700 -o "$WL_USER" -g "$(id -g "$WL_USER")" "$WL_RUNTIME_DIR" "$WL_HOME"
}

user_command() {
    local -a vars=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$WL_RUNTIME_DIR"
        LANG=C.UTF-8)
    [ -n "${WAYLAND_DISPLAY:-}" ] && vars+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    [ -n "${SWAYSOCK:-}" ] && vars+=(SWAYSOCK="$SWAYSOCK")
    local name
    for name in $(compgen -e); do
        case $name in
        ASAN_OPTIONS | UBSAN_OPTIONS | LSAN_OPTIONS | OMBRIVEL_*) vars+=("$name=${!name}") ;;
        esac
    done
    # setpriv and env exec what follows: one process, CMD's pid.
    WL_COMMAND=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups env -i "${vars[@]}" "$@")
}

as_user() {
    user_command "$@"
    "${WL_COMMAND[@]}"
}

as_user_bg() {
    local log=$1
    shift
    user_command "$@"
    "${WL_COMMAND[@]}" >"$log" 2>&1 &
    WL_BG_PID=$!
}

# Prints "WIDTH HEIGHT" from a PNG's header; false for anything else.
png_size() {
    local -a b
    read -r -a b < <(od -An -tu1 -w24 -N24 "$1" 2>/dev/null)
    [ "${#b[@]}" -eq 24 ] && [ "${b[1]}-${b[2]}-${b[3]}-${b[12]}${b[13]}${b[14]}${b[15]}" = "80-78-71-73726882" ] ||
        return 1
    echo "$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19])) $(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))"
}

# ImageMagick by absolute path: a `convert` earlier on PATH may be another.
pixel() {
    local at="p{$2,$3}"
    /usr/bin/convert "$1" -format "%[fx:int(255*$at.r+0.5)] %[fx:int(255*$at.g+0.5)] %[fx:int(255*$at.b+0.5)]" info:
}

screenshot() {
    if [ -z "$WL_COMPOSITOR" ]; then
        echo "screenshot: no compositor runs" >&2
        return 1
    fi
    "${WL_COMPOSITOR}_screenshot" "$@"
}

# --- the interface to the compositor that runs ---

session_start() {
    local name=$1
    shift
    case $name in
    sway) (($#)) || set -- 1280x720 1 ;;
    weston) (($#)) || set -- 1280x720 1 ;;
    kwin) (($#)) || set -- 1280 720 1 ;;
    mutter) (($#)) || set -- 1280x720 ;;
    *)
        echo "session_start: no compositor $name (sway, weston, kwin, mutter)" >&2
        return 1
        ;;
    esac
    "start_$name" "$@"
}

session_stop() {
    [ -n "$WL_COMPOSITOR" ] || return 0
    "stop_$WL_COMPOSITOR"
}

session_input() {
    case $WL_COMPOSITOR in
    sway | kwin) pointer "$@" ;;
    mutter) remote "$@" ;;
    *)
        echo "session_input: ${WL_COMPOSITOR:-no compositor} takes no input here" >&2
        return 1
        ;;
    esac
}

compositor_pid() {
    if [ "$WL_COMPOSITOR" = kwin ]; then echo "$KWIN_PID"; else echo "$WL_COMPOSITOR_PID"; fi
}

compositor_kill() {
    local pid
    pid=$(compositor_pid)
    [ -n "$WL_COMPOSITOR_PID" ] && disown "$WL_COMPOSITOR_PID" 2>/dev/null
    kill -"$1" "$pid"
}

session_outlived() {
    if declare -F "${WL_COMPOSITOR}_outlived" >/dev/null; then
        "${WL_COMPOSITOR}_outlived"
    else
        no_user_process
    fi
}

session_start_failed() {
    echo "$1 did not start:" >&2
    tail -n 20 "$WL_DIR/$2" >&2
    session_stop
}

SESSION_BUS=
SESSION_BUS_PID=
session_bus_start() {
    SESSION_BUS=unix:path=$WL_RUNTIME_DIR/bus
    as_user_bg "$WL_DIR/dbus.log" dbus-daemon --session --nofork --nopidfile --address="$SESSION_BUS"
    SESSION_BUS_PID=$WL_BG_PID
    wait_until 5 test -S "$WL_RUNTIME_DIR/bus"
}

# --- clients of one line a command ---

declare -gA LINE_CLIENT_PID=() LINE_CLIENT_TO=() LINE_CLIENT_FROM=() LINE_CLIENT_ERR=()
LINE_REPLY=
LINE_CLIENT_STATUS=

line_client_pipes() { echo "${LINE_CLIENT_TO[@]}" "${LINE_CLIENT_FROM[@]}"; }

line_client_start() {
    local name=$1 err=$2
    shift 2
    line_client_stop "$name"
    user_command "$@"
    # bash warns of a coprocess that still runs (an earlier client): noise.
    {
        coproc LINE_CLIENT_PROC {
            local fd
            for fd in $(line_client_pipes); do eval "exec $fd>&-"; done
            exec "${WL_COMMAND[@]}" 2>"$err"
        }
    } 2>/dev/null
    # Copies of its pid and pipes (bash forgets a coprocess's when it ends);
    # the originals are closed, so that closing the copy ends its input.
    LINE_CLIENT_PID[$name]=$LINE_CLIENT_PROC_PID
    LINE_CLIENT_ERR[$name]=$err
    local to=${LINE_CLIENT_PROC[1]} from=${LINE_CLIENT_PROC[0]} copy_to copy_from
    exec {copy_to}>&"$to" {copy_from}<&"$from"
    exec {to}>&- {from}<&-
    LINE_CLIENT_TO[$name]=$copy_to
    LINE_CLIENT_FROM[$name]=$copy_from
}

line_client_running() { [ -n "${LINE_CLIENT_PID[$1]:-}" ]; }

line_client() {
    local name=$1 seconds=$2
    shift 2
    LINE_REPLY=
    line_client_running "$name" || return 1
    # In a subshell: a write to a client that has ended kills only that.
    (printf '%s\n' "$*" >&"${LINE_CLIENT_TO[$name]}") 2>/dev/null &&
        IFS= read -r -t "$seconds" LINE_REPLY <&"${LINE_CLIENT_FROM[$name]}"
}

line_command() {
    local name=$1 seconds=$2
    shift 2
    line_client "$name" "$seconds" "$@" && [ "$LINE_REPLY" = ok ] && return 0
    echo "$name $*: ${LINE_REPLY:-no answer}; $(cat "${LINE_CLIENT_ERR[$name]:-/dev/null}" 2>/dev/null)" >&2
    line_client_stop "$name"
    return 1
}

line_client_read() {
    LINE_REPLY=
    line_client_running "$1" || return 1
    IFS= read -r -t "$2" LINE_REPLY <&"${LINE_CLIENT_FROM[$1]}"
}

line_client_stop() {
    local name=$1 pid=${LINE_CLIENT_PID[$1]:-}
    LINE_CLIENT_STATUS=
    [ -n "$pid" ] || return 0
    local to=${LINE_CLIENT_TO[$name]} from=${LINE_CLIENT_FROM[$name]}
    exec {to}>&- {from}<&-
    unset "LINE_CLIENT_PID[$name]" "LINE_CLIENT_TO[$name]" "LINE_CLIENT_FROM[$name]"
    if wait_until 3 not_alive "$pid"; then
        wait "$pid" 2>/dev/null
        LINE_CLIENT_STATUS=$?
    else
        stop_process "$pid"
        LINE_CLIENT_STATUS=killed
    fi
}

# Ends the session: the compositor and everything else of the user, then
# the folder (KEEP_WORK=1 keeps it, to look at the logs).
wayland_session_end() {
    [ -n "$WL_COMPOSITOR_PID" ] && stop_process "$WL_COMPOSITOR_PID"
    WL_COMPOSITOR_PID=
    WL_COMPOSITOR=
    unset WAYLAND_DISPLAY SWAYSOCK
    kill_user_processes
    if [ -n "$WL_DIR" ]; then
        if [ -n "${KEEP_WORK:-}" ]; then echo "kept $WL_DIR" >&2; else rm -rf "$WL_DIR"; fi
    fi
    WL_DIR=
    WL_RUNTIME_DIR=
    WL_HOME=
    return 0
}

# A child of this shell, asked to end, then made to.
stop_process() { end_process "$1"; }

wayland_cleanup() {
    local name
    for name in "${!LINE_CLIENT_PID[@]}"; do line_client_stop "$name"; done
    wayland_session_end
}
trap wayland_cleanup EXIT
# bash runs the EXIT trap also when SIGHUP, SIGINT, SIGPIPE or SIGTERM
# ends the script untrapped. These traps end it with exit instead: the
# EXIT trap sees the signal's status, and the signal takes effect once the
# command in the foreground has ended (each is bounded).
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM

fi
