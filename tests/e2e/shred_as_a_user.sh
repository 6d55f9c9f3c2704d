#!/usr/bin/env bash
# Drives the real program in a real X server as a user would: start it with a folder and a
# file, press Ctrl+S, answer Yes, wait for the run, check that both items are gone and the
# list is empty, quit with Ctrl+Q.
#   shred_as_a_user.sh <trevallonix-shredder>
set -euo pipefail

program=$1
source "$(dirname "$0")/../../tools/xvfb-session.sh"

window_count_is() {
    [ "$(visible_windows | wc -l)" -eq "$1" ]
}

# A fresh user: first start, so the shredding question comes.
start_session trevallonix-e2e 1024x768x24
mkdir -p "$work/items/folder/inner"
head -c 300000 /dev/urandom >"$work/items/folder/inner/a.bin"
printf 'secret\n' >"$work/items/folder/b.txt"
printf 'more secret\n' >"$work/items/file with blanks.txt"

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

# Ended: gone, or a zombie waiting for us (field 3 of /proc/<pid>/stat is the state).
app_ended() {
    [ ! -e "/proc/$app_pid/stat" ] || [ "$(sed 's/.*) //' "/proc/$app_pid/stat" | cut -d' ' -f1)" = Z ]
}
xdotool key ctrl+q
wait_for 10 app_ended || fail "Ctrl+Q did not quit"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS"
