#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds from its seeds (and
# with its dictionary), all at once, so a reader that crashes on its own seed corpus, or
# soon after, fails the test run. FUZZ_SECONDS sets the time per target (default 5).
# Long runs are scripts/fuzz-campaign.sh's job.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The binary seeds are made from their recipe; fuzz/seeds/ holds the written and found ones.
python3 fuzz/make_seeds.py "$work/made"

names=()
pids=()
# The targets are the sources, so a binary left behind by a removed one is never run.
for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    target=build/fuzz/fuzz/$name
    mkdir -p "$work/$name/corpus" "$work/$name/tmp"
    options=(-max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$work/$name/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
    corpora=("$work/$name/corpus")
    [ -d "fuzz/seeds/$name" ] && corpora+=("fuzz/seeds/$name")
    [ -d "$work/made/$name" ] && corpora+=("$work/made/$name")
    # New inputs go to the first folder, a scratch one: the committed seeds stay as they are.
    TMPDIR="$work/$name/tmp" "$target" "${options[@]}" "${corpora[@]}" >"$work/$name/log" 2>&1 &
    names+=("$name")
    pids+=("$!")
done

failed=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -nE 's/^Done ([0-9]+) runs.*/\1/p' "$work/$name/log")
        echo "fuzz: $name passed (${runs:-?} runs in ${seconds}s)"
    else
        cat "$work/$name/log"
        echo "fuzz: $name failed" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz: $((${#names[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
