#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb: the main window during a
# run, the Preferences window and the About window, into docs/screenshots/.
#   tools/screenshots.sh [path/to/trevallonix-shredder]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/trevallonix-shredder}
out=docs/screenshots
mkdir -p "$out"
source tools/xvfb-session.sh
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
has_window() { [ -n "$(named "$1")" ]; }
gone() { [ -z "$(named "$1")" ]; }
shot() { timeout 20 import -window "$1" "$out/$2"; }

start_session trevallonix-shots 1280x900x24
docs=$work/home/Documents
mkdir -p "$docs/Old tax returns"
for name in "Bank statements 2023.pdf" "Passport scan.jpg" "Payroll.xlsx"; do
    head -c 120000000 /dev/zero >"$docs/$name"
done
printf 'x\n' >"$docs/Old tax returns/2019.pdf"

"$program" "$docs/Bank statements 2023.pdf" "$docs/Passport scan.jpg" "$docs/Payroll.xlsx" "$docs/Old tax returns" \
    >/dev/null 2>&1 &
app_pid=$!
wait_for 20 has_window "Trevallonix Shredder" || fail "no main window"
main=$(named "Trevallonix Shredder")
xdotool windowfocus --sync "$main"
sleep 1

# Preferences from the toolbar's last button; 35 passes make the run long enough to watch.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" $((WIDTH - 40)) 48 click 1
wait_for 10 has_window Preferences || fail "no Preferences window"
prefs=$(named Preferences)
sleep 0.5
shot "$prefs" preferences.png
xdotool mousemove --window "$prefs" 249 89 click --repeat 3 1 type 35
xdotool mousemove --window "$prefs" 287 385 click 1
wait_for 10 gone Preferences || fail "Preferences stayed open"

# About from the Help menu.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 97 8 click 1
sleep 0.5
menu=$(visible_windows | grep -vx "$main" | head -n1)
xdotool mousemove --window "$menu" 40 56 click 1
wait_for 10 has_window About || fail "no About window"
about=$(named About)
sleep 0.5
shot "$about" about.png
xdotool mousemove --window "$about" 200 198 click 1
wait_for 10 gone About || fail "About stayed open"

# Shred all, answer Yes, and catch the main window in the middle of the run.
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
sleep 1
question=$(visible_windows | grep -vx "$main" | head -n1)
xdotool mousemove --window "$question" 235 84 click 1
xdotool mousemove --window "$main" 200 200
sleep 3
shot "$main" main-window-shredding.png
# Stop, then leave.
xdotool mousemove --window "$main" 190 48 click 1
sleep 1
xdotool key ctrl+q
echo "screenshots in $out"
