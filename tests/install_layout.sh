#!/usr/bin/env bash
# Installs the program into a temporary prefix and checks the layout a Linux desktop expects:
# the executable in bin, its pictures and manual under share/ (nothing under lib/), the icon
# in the hicolor theme (scalable and 48 x 48), a launcher entry that desktop-file-validate
# takes without a word, and a program there that finds its data.
#   install_layout.sh <build folder> <instance-probe>
set -euo pipefail

build=$1
probe=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
data=$prefix/share/trevallonix-shredder

[ -x "$prefix/bin/trevallonix-shredder" ] && [ ! -L "$prefix/bin/trevallonix-shredder" ] \
    || fail "the executable is not in bin"
[ ! -e "$prefix/lib" ] || fail "installed under lib/: $(find "$prefix/lib" -type f)"
for picture in App48.png 24.png 002.png 121.png; do
    [ -f "$data/$picture" ] || fail "$picture is not in share/trevallonix-shredder"
done
if [ -f "$build/Resources/help.pdf" ]; then
    [ -f "$data/help.pdf" ] || fail "help.pdf is not in share/trevallonix-shredder"
fi

icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/trevallonix-shredder.svg" ] || fail "no scalable icon"
size=$(identify -format '%wx%h' "$icons/48x48/apps/trevallonix-shredder.png") || fail "no 48 x 48 icon"
[ "$size" = 48x48 ] || fail "the 48 x 48 icon is $size"

entry=$prefix/share/applications/trevallonix-shredder.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Icon=trevallonix-shredder' "$entry" || fail "the entry names another icon"

# A program in the installed bin finds the data under share/.
cp "$probe" "$prefix/bin/"
runtime=$(mktemp -d)
trap 'rm -rf "$prefix" "$runtime"' EXIT
found=$(XDG_RUNTIME_DIR=$runtime HOME=$runtime PROBE_RESOURCES=1 QT_QPA_PLATFORM=offscreen \
    timeout 30 "$prefix/bin/$(basename "$probe")" 2>/dev/null | grep '^resources ') || fail "the probe said nothing"
[ "$found" = "resources $data" ] || fail "the installed program looks for its data in: ${found#resources }"
echo "install layout as expected"
