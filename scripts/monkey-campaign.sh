#!/usr/bin/env bash
# The monkey campaign: on every screen the monkey plays 100 k events and, from the same seed
# (so the short run is the long run's beginning), 1 M events, under AddressSanitizer and
# UndefinedBehaviorSanitizer (the dev preset), with ASan's quarantine off so that memory is
# the game's own. All runs go side by side. It prints, per screen, each run's events, real
# time and peak memory, and the growth from the short run to the long one; it fails when a
# run finds an invariant broken (every replay script stays in the run's folder) or when the
# long run's peak memory is more than 10 % above the short one's.
#
#   scripts/monkey-campaign.sh
#   MONKEY_SCREENS="room paint" MONKEY_EVENTS=300000 MONKEY_JOBS=4 scripts/monkey-campaign.sh
#
# MONKEY_EVENTS (1000000) and MONKEY_FIRST (100000) are the two runs' events, MONKEY_SEED (1)
# their seed, MONKEY_JOBS (the cores) how many run at once, MONKEY_BUILD the dev build's
# folder (build/dev), MONKEY_OUT where the runs write (its monkey-campaign folder).
set -euo pipefail
cd "$(dirname "$0")/.."
events=${MONKEY_EVENTS:-1000000}
first=${MONKEY_FIRST:-100000}
seed=${MONKEY_SEED:-1}
at_once=${MONKEY_JOBS:-$(nproc)}
screens=${MONKEY_SCREENS:-"splash home level story room paint"}
build=${MONKEY_BUILD:-build/dev}
out=${MONKEY_OUT:-$build/monkey-campaign}
growth_limit_percent=10

cmake --preset dev -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target zuvinoparlet
game=$PWD/$build/app/zuvinoparlet
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=0}

# One run in its own folder: its summary line goes to summary, everything else to log.
run() {
    local screen=$1 count=$2
    local dir="$out/$screen-$count"
    mkdir -p "$dir"
    (cd "$dir" && "$game" --headless --monkey "$count" --keep-going --seed "$seed" \
        --screen "$screen" --language en >summary 2>log) || true
}

echo "monkey campaign: $first and $events events on each of: $screens; $at_once at once"
started=$(date +%s)
for count in "$events" "$first"; do  # the long runs first, so they all start early
    for screen in $screens; do
        while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || true; done
        run "$screen" "$count" &
    done
done
wait

# Fields of a summary line: events, real seconds, peak MB, faults.
figures() {
    sed -nE 's/^MONKEY: ([0-9]+) events .* in ([0-9.]+) s; .*peak memory ([0-9]+) MB; ([0-9]+) broken$/\1 \2 \3 \4/p' \
        "$1/summary"
}

failed=0
printf '%-8s %10s %9s %8s   %10s %9s %8s   %7s %7s\n' screen events seconds peakMB \
    events seconds peakMB growth broken
for screen in $screens; do
    short=$(figures "$out/$screen-$first")
    long=$(figures "$out/$screen-$events")
    if [ -z "$short" ] || [ -z "$long" ]; then
        echo "$screen: a run ended without its summary; see $out/$screen-*/log" >&2
        failed=1
        continue
    fi
    read -r e1 s1 m1 b1 <<<"$short"
    read -r e2 s2 m2 b2 <<<"$long"
    growth=$(awk -v a="$m1" -v b="$m2" 'BEGIN { printf "%+.1f%%", (b - a) * 100 / a }')
    printf '%-8s %10s %9s %8s   %10s %9s %8s   %7s %7s\n' "$screen" "$e1" "$s1" "$m1" "$e2" \
        "$s2" "$m2" "$growth" "$((b1 + b2))"
    if [ "$((b1 + b2))" -gt 0 ]; then
        grep -h '^MONKEY: broken' "$out/$screen-$first/log" "$out/$screen-$events/log" >&2 || true
        failed=1
    fi
    if [ "$((m2 * 100))" -gt "$((m1 * (100 + growth_limit_percent)))" ]; then
        echo "$screen: memory grew by more than $growth_limit_percent % from $first to $events events" >&2
        failed=1
    fi
done
echo "monkey campaign: $(($(date +%s) - started)) s; replays and logs in $out"
exit "$failed"
