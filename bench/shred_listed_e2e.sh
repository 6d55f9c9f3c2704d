#!/usr/bin/env bash
# Times the real program on small files listed one by one, end to end: started under Xvfb
# with the files as its arguments, Ctrl+S with the question off, until the last file is gone;
# against the minimal loop on the same files (bench_shred --only minimal-listed), the two
# taking turns at going first. Run by hand:
#   shred_listed_e2e.sh <trevallonix-shredder> <bench_shred> [folder] [files] [rounds] [turns]
# folder must be on the disk to measure (default /var/tmp); files defaults to 10000 (4 KiB
# each, 3 passes), rounds to 5.
# A virtual disk's speed may change by half from one minute to the next, more than the two
# runs differ. With "turns" as the last argument, the two take turns within each run instead:
# the program runs for half a second and is then stopped (SIGSTOP) while the loop shreds 250
# files of its own, and so on until the program is done; each side's time per file is summed
# over its turns, so that both meet the disk as it was during the same seconds.
set -euo pipefail

program=$(realpath "$1")
bench=$(realpath "$2")
disk=${3:-/var/tmp}
files=${4:-10000}
rounds=${5:-5}
mode=${6:-runs}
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

# Starts the program on the files, ready for Ctrl+S.
start_program() {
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
    xdotool windowfocus --sync "$(visible_windows | head -n1)"
}

quit_program() {
    [ -z "$(ls -A "$items/listed")" ] || fail "files were left: $(ls "$items/listed" | head)"
    xdotool key ctrl+q
    app_ended() {
        [ ! -e "/proc/$app_pid/stat" ] || [ "$(sed 's/.*) //' "/proc/$app_pid/stat" | cut -d' ' -f1)" = Z ]
    }
    wait_for 30 app_ended || fail "Ctrl+Q did not quit"
    wait "$app_pid" || true
    app_pid=""
}

program_seconds() {
    make_files
    start_program
    local start end
    start=$(date +%s.%N)
    xdotool key ctrl+s
    while [ -e "$last" ]; do sleep 0.005; done
    end=$(date +%s.%N)
    quit_program
    printf "%.3f\n" "$(echo "$end - $start" | bc)"
}

# The program's time per file over the loop's, the two taking turns (see above).
turns_ratio() {
    make_files
    local chunk=250 chunks c
    chunks=$(((files + chunk - 1) / chunk))
    rm -rf "$items/loop"
    mkdir -p "$items/loop"
    for ((c = 0; c < chunks; c++)); do
        "$bench" --folder "$items/loop/$c" --files "$chunk" --only make-listed
    done
    start_program
    local program_ns=0 program_files=0 loop_seconds=0 loop_files=0 left=$files now start
    c=0
    loop_turn() {
        loop_seconds=$(echo "$loop_seconds + $("$bench" --folder "$items/loop/$c" --files "$chunk" \
            --only minimal-listed | awk '{print $3}')" | bc)
        loop_files=$((loop_files + chunk))
        c=$((c + 1))
    }
    stopped() { [ "$(sed 's/.*) //' "/proc/$app_pid/stat" | cut -d' ' -f1)" = T ]; }
    xdotool key ctrl+s
    while :; do
        start=$(date +%s%N)
        while [ -e "$last" ] && (($(date +%s%N) - start < 500000000)); do sleep 0.005; done
        kill -STOP "$app_pid"
        # A program waiting for the disk stops once the disk has answered: its turn ends then.
        until stopped; do sleep 0.001; done
        program_ns=$((program_ns + $(date +%s%N) - start))
        now=$(($(ls -f "$items/listed" | wc -l) - 2))
        program_files=$((program_files + left - now))
        left=$now
        ((left > 0)) || break
        ((c < chunks)) && loop_turn
        kill -CONT "$app_pid"
    done
    kill -CONT "$app_pid"
    # A program done within its first turn is taken against one turn of the loop after it.
    ((loop_files > 0)) || loop_turn
    quit_program
    rm -rf "$items/loop"
    echo "$program_ns $program_files $loop_seconds $loop_files" | awk '{
        p = $1 / 1e9 / $2 * 1000; l = $3 / $4 * 1000
        printf "%.3f ms %.3f ms %.3f\n", p, l, p / l }'
}

minimal_seconds() {
    make_files
    "$bench" --folder "$items/listed" --files "$files" --only minimal-listed | awk '{print $3}'
}

ratios=()
for ((round = 1; round <= rounds; round++)); do
    if [ "$mode" = turns ]; then
        read -r per_program _ per_minimal _ ratio <<<"$(turns_ratio)"
        echo "round $round: per file minimal loop $per_minimal ms, program $per_program ms, ratio $ratio"
    else
        if ((round % 2 == 1)); then
            minimal=$(minimal_seconds)
            shredder=$(program_seconds)
        else
            shredder=$(program_seconds)
            minimal=$(minimal_seconds)
        fi
        ratio=$(echo "scale=3; $shredder / $minimal" | bc)
        echo "round $round: minimal loop $minimal s, program $shredder s, ratio $ratio"
    fi
    ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{r[NR] = $1} END {printf "ratio program / minimal loop: median %s (min %s, max %s)\n", r[int((NR + 1) / 2)], r[1], r[NR]}'
