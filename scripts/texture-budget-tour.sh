#!/usr/bin/env bash
# How much picture memory the game holds at once on the tour of every screen
# (tests/tools/scripts/tour.script) at the phone's content scale: once with the generated
# pack, once with every picture of the pack replaced through --assets by one of 4096 x 4096
# pixels, the largest a PNG may be. Prints the peak of the live texture bytes of each run
# against the texture budget, and how many pictures the budget turned into stand-ins.
# The figures are read from the finished process with gdb, so nothing is added to the game.
# Usage: scripts/texture-budget-tour.sh [BUILD_DIR]   (default build/dev; about 2 minutes there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
for tool in gdb python3; do
    command -v "$tool" >/dev/null || { echo "texture-budget-tour: needs $tool" >&2; exit 1; }
done
cmake --build "$build" --target zuvinoparlet >/dev/null
game=$build/app/zuvinoparlet
pack=$build/generated
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One flat 4096 x 4096 PNG, linked under every picture name of the pack.
python3 - "$work/large.png" <<'PYTHON'
import struct, sys, zlib
side = 4096
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
row = b"\0" + bytes([200, 120, 40, 255]) * side
pixels = zlib.compress(row * side, 9)
header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))
PYTHON
mkdir "$work/large"
for picture in "$pack"/*.png; do
    ln "$work/large.png" "$work/large/$(basename "$picture")"
done

# Plays the tour at the phone's scale (extra options after the trace); prints "PEAK BUDGET" in bytes.
tour() {
    local trace=$1
    shift
    ASAN_OPTIONS=detect_leaks=0 gdb -q -batch -ex 'set breakpoint pending on' -ex 'break exit' \
        -ex run -ex 'set language c++' -ex 'print engine::Texture::peakLiveBytes()' \
        -ex 'print engine::TextureCache::instance().budgetBytes_' \
        --args "$game" --headless --seed 1 --language en --scale 2 \
        --script tests/tools/scripts/tour.script --trace "$trace" "$@" </dev/null 2>/dev/null |
        sed -n 's/^\$[0-9]* = //p' | tr '\n' ' '
}

report() {
    local name=$1 trace=$2 peak budget
    read -r peak budget <<<"$3"
    [ -n "${budget:-}" ] || { echo "texture-budget-tour: the $name run gave no figures" >&2; exit 1; }
    awk -v name="$name" -v peak="$peak" -v budget="$budget" \
        -v standIns="$(grep -c 'does not fit the texture budget' "$trace" || true)" \
        'BEGIN { printf "%-26s peak %7.1f MiB of a %.0f MiB budget, %d stand-ins for the budget\n",
                 name, peak / 1048576, budget / 1048576, standIns }'
}

report "generated pack" "$work/pack.trace" "$(tour "$work/pack.trace")"
report "every picture 4096 x 4096" "$work/large.trace" \
    "$(tour "$work/large.trace" --assets "$work/large")"
