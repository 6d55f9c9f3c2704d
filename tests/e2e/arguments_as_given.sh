#!/usr/bin/env bash
# Starts the real program with arguments that Qt would take as its own options and with a
# path through a link and "..", quits it with Ctrl+Q, and checks the list it kept: every
# argument is an item, and each names what the shell and every other program mean by it.
#   arguments_as_given.sh <trevallonix-shredder>
set -euo pipefail

program=$1
source "$(dirname "$0")/../../tools/xvfb-session.sh"

start_session trevallonix-args 800x600x24
mkdir -p "$work/config/Trevallonix" "$work/items/sub" "$work/items/other/sub"
# The list is kept at quit; no question is in the way.
printf 'ConfirmShred=False\nSave=True\n' >"$work/config/Trevallonix/trevallonix-shredder.prefs"
cd "$work/items/sub"
touch -- -reverse -title b.txt secret ../other/secret
ln -s ../other/sub lnk

"$program" -reverse -title b.txt lnk/../secret lnk >"$work/app.log" 2>&1 &
app_pid=$!

window_shown() { [ -n "$(visible_windows)" ]; }
wait_for 20 window_shown || fail "the main window did not appear: $(cat "$work/app.log")"
main=$(visible_windows | head -n1)
[ "$(xdotool getwindowname "$main")" = "Trevallonix Shredder" ] || fail "the title was taken from the arguments"
xdotool windowfocus --sync "$main"
sleep 1
xdotool key ctrl+q

app_ended() {
    [ ! -e "/proc/$app_pid/stat" ] || [ "$(sed 's/.*) //' "/proc/$app_pid/stat" | cut -d' ' -f1)" = Z ]
}
wait_for 10 app_ended || fail "Ctrl+Q did not quit"
wait "$app_pid" || fail "the program failed: $(cat "$work/app.log")"
app_pid=""

items=$work/items
expected=$(printf '%s\n' "$items/sub/-reverse" "$items/sub/-title" "$items/sub/b.txt" "$items/other/secret" \
    "$items/sub/lnk" | sort)
listed=$(sort "$work/config/Trevallonix/Trevallonix Shredder.items")
[ "$listed" = "$expected" ] || fail "listed:
$listed
expected:
$expected"
echo "PASS"
