#!/bin/sh
# Re-renders every PNG in Resources/ from its SVG source in this folder.
# Needs rsvg-convert (Debian package librsvg2-bin). The build does not run this;
# the rendered PNGs are committed next to the sources.
set -eu
src=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$src")

render() { # <base name> <size in px>
    rsvg-convert --width "$2" --height "$2" --format png \
        --output "$out/$1.png" "$src/$1.svg"
}

# 48 px: application and message icons
for name in App48 035 006 002; do render "$name" 48; done
# 24 px: toolbar buttons, each drawn on its own 24 px grid
for name in 24 072 113 078 076 115 121 058; do render "$name" 24; done
# desktop launcher icon, at the sizes installed in the hicolor icon theme
render trevallonix-shredder 128
rsvg-convert --width 48 --height 48 --format png \
    --output "$out/trevallonix-shredder-48.png" "$src/trevallonix-shredder.svg"
