#!/usr/bin/env bash
# A fuzzing campaign: every libFuzzer target (or the TARGETs named) at once for MINUTES of
# wall time on CORES cores (default: all), from its seeds and from what earlier campaigns
# kept. TARGET:N keeps N of the cores for that target the whole time: a slow reader needs
# many more to reach the same runs. It prints each target's runs, runs per second, the minutes 10 million runs would take
# at that rate, and its findings. A crash, hang, leak or memory blow-up is copied into
# fuzz/seeds/<target>/ as a regression seed (the smallest few of each kind), so the test
# command fails on it until the reader is mended; the exit code is then 1.
#
# The targets are built optimised (RelWithDebInfo: -O2, the same sanitizers) in a build
# folder of their own: several times the runs per second of the smoke test's debug build.
# Each other target gets an equal share of the cores left (libFuzzer's -fork workers); with
# fewer cores than targets they take turns, each for an equal share of the time. Corpora grow in
# build/fuzz-campaign/corpus/ and carry over to the next campaign; each campaign's logs
# stay in a folder of its own under build/fuzz-campaign/campaigns/.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz-campaign.sh MINUTES [CORES [TARGET[:CORES]...]]" >&2
    exit 2
}
if [ $# -lt 1 ]; then usage; fi
minutes=$1
cores=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
[[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
[[ $cores =~ ^[1-9][0-9]*$ ]] || usage
named=()
declare -A kept_cores=()
kept=0
for argument in "$@"; do
    name=${argument%%:*}
    [ -f "fuzz/$name.cpp" ] || { echo "fuzz-campaign: no target $name (fuzz/$name.cpp)" >&2; exit 2; }
    named+=("$name")
    if [ "$argument" != "$name" ]; then
        [[ ${argument#*:} =~ ^[1-9][0-9]*$ ]] || usage
        kept_cores[$name]=${argument#*:}
        kept=$((kept + ${argument#*:}))
    fi
done

build=build/fuzz-campaign
timeout_seconds=25  # one input taking longer than this is a hang
seeds_per_kind=3    # regression seeds kept per target and kind of finding
cmake --preset fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$cores" >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; echo "fuzz-campaign: the build failed" >&2; exit 1; }

# The targets are the sources, so a binary left behind by a removed one is never run.
targets=("${named[@]}")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
count=${#targets[@]}
shared=()
for name in "${targets[@]}"; do [ -n "${kept_cores[$name]:-}" ] || shared+=("$name"); done
left=$((cores - kept))
if [ "$left" -lt 0 ] || { [ "$left" -eq 0 ] && [ ${#shared[@]} -gt 0 ]; }; then
    echo "fuzz-campaign: the targets keep $kept cores of $cores, and nothing is left for the others" >&2
    exit 2
fi
total_seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')

# Waves of at most $left targets; the time is shared equally between the waves.
waves=1 seconds=$total_seconds per_wave=0
if [ ${#shared[@]} -gt 0 ]; then
    waves=$(((${#shared[@]} + left - 1) / left))
    seconds=$(awk -v s="$total_seconds" -v w="$waves" 'BEGIN { s = int(s / w); print (s < 1 ? 1 : s) }')
    per_wave=$(((${#shared[@]} + waves - 1) / waves))
fi

# A folder of this campaign's own: campaigns of other targets may run beside it.
mkdir -p "$build/campaigns"
work=$(mktemp -d "$build/campaigns/$(date +%Y%m%d-%H%M%S)-XXXX")
# The binary seeds are made from their recipe; fuzz/seeds/ holds the written and found ones.
python3 fuzz/make_seeds.py "$work/made"

# The readers that take a path get each input as a file, and fork mode keeps its jobs'
# corpora in files: in memory they cost a quarter less time than on disk.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$work")/zuv-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

running=()
stop() {
    # Each fuzzer leads a process group of its own, its fork workers with it; a worker it
    # started as it went down is caught by the second round.
    for pid in "${running[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
    sleep 1
    for pid in "${running[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
}
trap 'stop; exit 130' INT TERM

# Starts one target on this many cores for this many seconds.
start() {
    local name=$1 workers=$2 time=$3
    mkdir -p "$build/corpus/$name" "$work/$name/artifacts" "$scratch/$name"
    echo "$workers $time" >"$work/$name/share"
    local options=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
                   -timeout="$timeout_seconds" -max_total_time="$time"
                   -artifact_prefix="$work/$name/artifacts/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    local corpora=("$build/corpus/$name")
    [ -d "fuzz/seeds/$name" ] && corpora+=("fuzz/seeds/$name")
    [ -d "$work/made/$name" ] && corpora+=("$work/made/$name")
    TMPDIR="$scratch/$name" setsid "$build/fuzz/$name" "${options[@]}" "${corpora[@]}" \
        >"$work/$name/log" 2>&1 &
    running+=("$!")
}

others=""
[ ${#shared[@]} -eq 0 ] || others="; ${#shared[@]} of them share $left cores, ${seconds}s each in $waves wave(s)"
echo "fuzz-campaign: $count targets, $cores cores, ${total_seconds}s$others"
for name in "${targets[@]}"; do
    if [ -n "${kept_cores[$name]:-}" ]; then start "$name" "${kept_cores[$name]}" "$total_seconds"; fi
done
fixed=("${running[@]}")
for ((first = 0; first < ${#shared[@]}; first += per_wave)); do
    wave=("${shared[@]:first:per_wave}")
    pids=()
    for i in "${!wave[@]}"; do
        # An equal share of the cores left, the first few taking one more.
        start "${wave[$i]}" $((left / ${#wave[@]} + (i < left % ${#wave[@]} ? 1 : 0))) "$seconds"
        pids+=("$!")
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
done
for pid in "${fixed[@]}"; do wait "$pid" || true; done
running=()
trap - INT TERM

printf '%-20s %5s %12s %10s %14s %8s %6s %5s\n' \
    target cores runs runs/s "10M runs (min)" crashes hangs oom
findings=0
for name in "${targets[@]}"; do
    log=$work/$name/log
    # Fork mode prints "#RUNS: cov: ... oom/timeout/crash: O/T/C ..." as each job ends.
    last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
    runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"${last:-#0:}")
    counts='.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*'
    read -r ooms hangs crashes < <(sed -E "s|$counts|\\1 \\2 \\3|; t; s/.*/0 0 0/" <<<"$last")
    read -r workers time <"$work/$name/share"
    # The time the fuzzer itself counted, in case it stopped early.
    ran=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")
    rate=$(awk -v r="$runs" -v s="${ran:-$time}" 'BEGIN { printf "%.0f", (s > 0 ? r / s : 0) }')
    ten_million=$(awk -v r="$rate" 'BEGIN { print (r > 0 ? sprintf("%.0f", 1e7 / r / 60) : "-") }')
    printf '%-20s %5s %12s %10s %14s %8s %6s %5s\n' \
        "$name" "$workers" "$runs" "$rate" "$ten_million" "$crashes" "$hangs" "$ooms"
    # A fault is usually met many times: the smallest few inputs of each kind are kept.
    for kind in crash timeout oom leak; do
        mapfile -t found < <(find "$work/$name/artifacts" -name "$kind-*" -printf '%s %p\n' |
                             sort -n | cut -d' ' -f2-)
        [ "${#found[@]}" -gt 0 ] || continue
        findings=$((findings + ${#found[@]}))
        mkdir -p "fuzz/seeds/$name"
        for artifact in "${found[@]:0:seeds_per_kind}"; do
            cp "$artifact" "fuzz/seeds/$name/"
            echo "  regression seed: fuzz/seeds/$name/$(basename "$artifact")"
        done
        if [ "${#found[@]}" -gt "$seeds_per_kind" ]; then
            echo "  ($((${#found[@]} - seeds_per_kind)) more $kind inputs in $work/$name/artifacts)"
        fi
    done
done
if [ "$findings" -gt 0 ]; then
    echo "fuzz-campaign: $findings finding(s); logs in $work" >&2
    exit 1
fi
echo "fuzz-campaign: no findings; logs in $work"
