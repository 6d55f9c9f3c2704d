#!/usr/bin/env bash
# Drives the real program in a real X server as a user would: start it with a folder and a
# file, press Ctrl+S, answer Yes, wait for the run, check that both items are gone and the
# list is empty, quit with Ctrl+Q.
#   shred_as_a_user.sh <trevallonix-shredder>
set -euo pipefail

program=$1
work=$(mktemp -d /tmp/trevallonix-e2e-XXXXXX)
xvfb_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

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

visible_windows() {
    xdotool search --onlyvisible --class trevallonix-shredder 2>/dev/null || true
}

window_count_is() {
    [ "$(visible_windows | wc -l)" -eq "$1" ]
}

# A fresh user: first start, so the shredding question comes.
mkdir -p "$work/home" "$work/config" "$work/runtime" "$work/items/folder/inner"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

head -c 300000 /dev/urandom >"$work/items/folder/inner/a.bin"
printf 'secret\n' >"$work/items/folder/b.txt"
printf 'more secret\n' >"$work/items/file with blanks.txt"

# A display of our own; Xvfb picks a free number and tells it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")

"$program" "$work/items/folder" "$work/items/file with blanks.txt" >"$work/app.log" 2>&1 &
app_pid=$!

wait_for 20 window_count_is 1 || fail "the main window did not appear"
main=$(visible_windows | head -n1)
# Bare Xvfb has no window manager: give the window the keyboard ourselves.
xdotool windowfocus --sync "$main"
sleep 1

xdotool key ctrl+s
wait_for 10 window_count_is 2 || fail "no question after Ctrl+S"
question=$(visible_windows | grep -vx "$main" | head -n1)
# Yes stands at 195,74 (80 x 20) in the question window.
xdotool mousemove --window "$question" 235 84 click 1

gone() { [ ! -e "$work/items/folder" ] && [ ! -e "$work/items/file with blanks.txt" ]; }
wait_for 60 gone || fail "the items were not shredded: $(ls -R "$work/items")"
[ -z "$(ls -A "$work/items")" ] || fail "something was left: $(ls -A "$work/items")"
wait_for 10 window_count_is 1 || fail "a window stayed open after the run"

# With an empty list Shred all is off: Ctrl+S brings no question.
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
sleep 1.5
window_count_is 1 || fail "the list was not empty after the run"

app_ended() {
    local state
    state=$(ps -o stat= -p "$app_pid" 2>/dev/null || true)
    [ -z "$state" ] || [[ $state == Z* ]]
}
xdotool key ctrl+q
wait_for 10 app_ended || fail "Ctrl+Q did not quit"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS"
