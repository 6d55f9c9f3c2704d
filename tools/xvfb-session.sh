# Sourced by scripts that drive the real program under Xvfb (the end-to-end test, the README
# screenshots): a fresh user in a temporary folder, a display of its own, and clean-up of
# both and of the program at exit.
#   start_session <work-prefix> <screen>   sets $work, HOME, XDG_*, DISPLAY
#   app_pid=$!                             after starting the program, so that it is ended

xvfb_pid=""
app_pid=""

cleanup_session() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to $1 seconds until the command succeeds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# The program's visible windows, the main window first.
visible_windows() {
    xdotool search --onlyvisible --class trevallonix-shredder 2>/dev/null || true
}

start_session() {
    work=$(mktemp -d "/tmp/$1-XXXXXX")
    trap cleanup_session EXIT
    mkdir -p "$work/home" "$work/config" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
    unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
    # Xvfb picks a free display number and tells it.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$work/display")
}
