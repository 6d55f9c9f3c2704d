#!/usr/bin/env bash
# Times the real program on small files listed one by one, end to end: started under Xvfb
# with the files as its arguments, Ctrl+S with the question off, until the last file is gone;
# against the minimal loop on the same files (bench_shred --only minimal-listed), the two
# taking turns at going first. Run by hand:
#   shred_listed_e2e.sh <trevallonix-shredder> <bench_shred> [folder] [files] [rounds]
# folder must be on the disk to measure (default /var/tmp); files defaults to 10000 (4 KiB
# each, 3 passes), rounds to 5.
set -euo pipefail

program=$(realpath "$1")
bench=$(realpath "$2")
disk=${3:-/var/tmp}
files=${4:-10000}
rounds=${5:-5}
source "$(dirname "$0")/../tools/xvfb-session.sh"

start_session trevallonix-e2e-bench 1024x768x24
mkdir -p "$work/config/Trevallonix"
printf 'ConfirmShred=False\nSave=False\nPasses=3\n' >"$work/config/Trevallonix/trevallonix-shredder.prefs"
items=$(mktemp -d "$disk/trevallonix-e2e-XXXXXX")
trap 'rm -rf "$items"; cleanup_session' EXIT
last=$items/listed/file$(printf '%06d' $((files - 1)))

make_files() {
    rm -rf "$items/listed"
    "$bench" --folder "$items/listed" --files "$files" --only make-listed
}

# Processor ticks the process has used so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

program_seconds() {
    make_files
    local args=()
    for ((n = 0; n < files; n++)); do
        args+=("$items/listed/file$(printf '%06d' "$n")")
    done
    "$program" "${args[@]}" >"$work/app.log" 2>&1 &
    app_pid=$!
    window_shown() { [ -n "$(visible_windows)" ]; }
    wait_for 60 window_shown || fail "the main window did not appear: $(cat "$work/app.log")"
    # Listing the files takes a while: wait until the program has had nothing to do for a
    # second.
    local before after
    before=$(ticks "$app_pid")
    while sleep 1; after=$(ticks "$app_pid"); [ "$after" != "$before" ]; do before=$after; done
    local main
    main=$(visible_windows | head -n1)
    xdotool windowfocus --sync "$main"
    local start end
    start=$(date +%s.%N)
    xdotool key ctrl+s
    while [ -e "$last" ]; do sleep 0.005; done
    end=$(date +%s.%N)
    [ -z "$(ls -A "$items/listed")" ] || fail "files were left: $(ls "$items/listed" | head)"
    xdotool key ctrl+q
    app_ended() {
        [ ! -e "/proc/$app_pid/stat" ] || [ "$(sed 's/.*) //' "/proc/$app_pid/stat" | cut -d' ' -f1)" = Z ]
    }
    wait_for 30 app_ended || fail "Ctrl+Q did not quit"
    wait "$app_pid" || true
    app_pid=""
    printf "%.3f\n" "$(echo "$end - $start" | bc)"
}

minimal_seconds() {
    make_files
    "$bench" --folder "$items/listed" --files "$files" --only minimal-listed | awk '{print $3}'
}

ratios=()
for ((round = 1; round <= rounds; round++)); do
    if ((round % 2 == 1)); then
        minimal=$(minimal_seconds)
        shredder=$(program_seconds)
    else
        shredder=$(program_seconds)
        minimal=$(minimal_seconds)
    fi
    ratio=$(echo "scale=3; $shredder / $minimal" | bc)
    ratios+=("$ratio")
    echo "round $round: minimal loop $minimal s, program $shredder s, ratio $ratio"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{r[NR] = $1} END {printf "ratio program / minimal loop: median %s (min %s, max %s)\n", r[int((NR + 1) / 2)], r[1], r[NR]}'
