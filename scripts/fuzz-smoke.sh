#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds from its seeds,
# so a reader that crashes on its own seed corpus fails the test run.
# FUZZ_SECONDS sets the time per target (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
shopt -s nullglob
ran=0
for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    seeds=()
    [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
    echo "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1 ||
        { cat "$corpus.log"; echo "fuzz: $name failed" >&2; exit 1; }
    rm -rf "$corpus" "$corpus.log"
    ran=$((ran + 1))
done
echo "fuzz: $ran passed, 0 failed"
