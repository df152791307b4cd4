#!/usr/bin/env bash
# How busy the window keeps the machine on a screen nobody touches: the game is played in a
# virtual display at the phone's 640 x 960 pixels to the splash, the home screen and the treatment room (its help skipped),
# left alone there, and the share of one core its process used meanwhile is printed (all
# its threads: drawing, sound, the engine). Extra options go to the game, e.g. --draw-threads 1.
# Usage: scripts/window-cpu.sh [GAME] [SECONDS] [GAME OPTIONS...]
#        (default build/play/app/zuvinoparlet, 10 seconds a screen; about a minute in all)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/play/app/zuvinoparlet}
seconds=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
command -v xvfb-run >/dev/null || { echo "window-cpu: needs xvfb-run (scripts/setup.sh test)" >&2; exit 1; }
[ -x "$game" ] || { echo "window-cpu: no game at $game (cmake --preset play && cmake --build --preset play)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each script reaches its screen in `settle` seconds of real time, then waits there.
declare -A settle=([splash]=2 [home]=10 [room]=19)
printf 'wait 2\n' > "$work/splash.script"
printf 'wait 0.5\ntap 398 236\nwait 9.5\n' > "$work/home.script"
printf 'wait 0.5\ntap 398 236\nwait 7\ntap 384 276\nwait 2\ntap 210 400\nwait 2.5\ntap 384 512\nwait 3\ntap 640 850\nwait 3.5\n' \
    > "$work/room.script"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
for screen in splash home room; do
    printf 'wait %s\nquit\n' "$((seconds + 2))" >> "$work/$screen.script"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$game" --scale 2 --script "$work/$screen.script" --settings "$work/settings.xml" "$@" \
        > "$work/$screen.out" 2>&1 &
    runner=$!
    pid=""
    for _ in $(seq 50); do
        pid=$(pgrep -P "$runner" -x "$(basename "$game")" || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || { echo "window-cpu: the game did not start" >&2; cat "$work/$screen.out" >&2; exit 1; }
    sleep "$((${settle[$screen]} + 1))"
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    wait "$runner" || true
    awk -v s="$screen" -v t="$((after - before))" -v hz="$ticks" -v secs="$seconds" \
        'BEGIN { printf "%-7s %5.1f %% of a core\n", s, 100 * t / hz / secs }'
done
