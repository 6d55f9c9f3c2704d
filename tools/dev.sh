#!/usr/bin/env bash
# Sets up a Debian 12 machine for Trevallonix Shredder, builds it, and runs it or its tests.
#   tools/dev.sh run            install what is missing, build, start the program
#   tools/dev.sh test           install what is missing, build, run every test
#   tools/dev.sh test-sanitize  the same with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    build-essential cmake qt6-base-dev libgtest-dev
    adwaita-icon-theme hicolor-icon-theme shared-mime-info xdg-utils libglib2.0-bin
    dbus xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core poppler-utils adwaita-qt6
    desktop-file-utils
)

install_missing() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

run_tests() {
    local dir=$1
    # Every test sandboxes its own home and runtime folders; windows are offscreen.
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
}

case "${1:-}" in
run)
    install_missing
    build build
    exec ./build/bin/trevallonix-shredder
    ;;
test)
    install_missing
    build build
    run_tests build
    ;;
test-sanitize)
    install_missing
    build build-sanitize -DTREVALLONIX_SANITIZE=ON
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_tests build-sanitize
    ;;
*)
    echo "usage: $0 run|test|test-sanitize" >&2
    exit 2
    ;;
esac
