# Sourced by the end-to-end session scripts (Xvfb, sway, Weston):
#
#   wait_until SECONDS CMD...   polls CMD every 50 ms; false on timeout

wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    local i
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
