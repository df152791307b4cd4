#!/usr/bin/env bash
# Contact sheets to look at by eye, made by the runner's script lines:
#  transitions: the 34 scene transitions at half time. The game is taken to the level
#    screen, then each kind in turn presents a new copy of it (the transition line) over one
#    second; the outgoing picture is the level screen after six seconds, the incoming one a
#    fresh copy half a second in, so the two differ. Cells by kind number (0 to 33).
#  effects: the kit's 21 grid effects at half time, each run on the level screen for one
#    second (the effect line) with the runner's sample parameters; cells in the order
#    printed at the end.
# Cells run left to right, top to bottom, each marked with its number in the top-left
# corner; the runner's snapshot at 0.5 s goes into each. FRAMES takes the snapshots that
# many frames into the second instead (the flips are edge-on at half time).
# Usage: scripts/contact-sheet.sh transitions|effects [BUILD_DIR] [OUT.png] [FRAMES]
#        (defaults: build/dev, BUILD_DIR/SHEET.png, 30; about 10 s in a dev build)
set -euo pipefail
cd "$(dirname "$0")/.."
sheet=${1:-}
[[ "$sheet" == transitions || "$sheet" == effects ]] || {
    echo "usage: scripts/contact-sheet.sh transitions|effects [BUILD_DIR] [OUT.png] [FRAMES]" >&2
    exit 1
}
build=${2:-build/dev}
out=${3:-$build/$sheet.png}
frames=${4:-30}
[[ "$frames" =~ ^[0-9]+$ ]] && ((frames <= 60)) || {
    echo "contact-sheet: FRAMES is a whole number from 0 to 60" >&2
    exit 1
}
command -v python3 >/dev/null || { echo "contact-sheet: needs python3" >&2; exit 1; }
cmake --build "$build" --target zuvinoparlet >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

effects=(Shaky3D Waves3D FlipX3D FlipY3D Ripple3D Liquid Waves Twirl ShakyTiles3D
    ShatteredTiles3D ShuffleTiles FadeOutTRTiles FadeOutBLTiles FadeOutUpTiles
    FadeOutDownTiles TurnOffTiles WavesTiles3D JumpTiles3D SplitRows SplitCols Lens3D)
if [[ "$sheet" == transitions ]]; then
    cells=34
else
    cells=${#effects[@]}
fi
{
    echo "wait 0.5"
    echo "tap 398 236      # the splash: home"
    echo "wait 6.5"
    echo "tap 384 276      # home's play button: the level screen"
    for ((cell = 0; cell < cells; ++cell)); do
        if [[ "$sheet" == transitions ]]; then
            echo "wait 6"
            echo "transition $cell 1.0"
        else
            echo "wait 1.5"
            echo "effect ${effects[cell]} 1.0"
        fi
        echo "frames $((frames + 1))   # the frame it lands shows 0 s, N frames later N/60 s"
        echo "snapshot $work/cell-$cell.png"
    done
} >"$work/sheet.script"
ASAN_OPTIONS=detect_leaks=0 "$build/app/zuvinoparlet" --headless --seed 1 --language en \
    --script "$work/sheet.script" --trace "$work/sheet.trace" >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    exit 1
}

python3 - "$work" "$out" "$cells" <<'PYTHON'
import struct, sys, zlib

work, out = sys.argv[1], sys.argv[2]
COLUMNS, KINDS, SHRINK, GAP = 6, int(sys.argv[3]), 2, 4

def read_png(path):
    data = open(path, "rb").read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit(f"contact-sheet: {path} is not 8-bit RGB or RGBA")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1: row[i] = (row[i] + a) & 255
            elif kind == 2: row[i] = (row[i] + b) & 255
            elif kind == 3: row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows

# Digits 3 x 5, one string of rows each.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001",
          "111101111101111", "111101111001111"]

cells = [read_png(f"{work}/cell-{k}.png") for k in range(KINDS)]
cw, ch = cells[0][0] // SHRINK, cells[0][1] // SHRINK
rows_of_cells = (KINDS + COLUMNS - 1) // COLUMNS
width, height = COLUMNS * (cw + GAP) + GAP, rows_of_cells * (ch + GAP) + GAP
sheet = [bytearray(b"\x40\x40\x40" * width) for _ in range(height)]
for k, (w, h, n, rows) in enumerate(cells):
    x0, y0 = GAP + (k % COLUMNS) * (cw + GAP), GAP + (k // COLUMNS) * (ch + GAP)
    for y in range(ch):
        source = rows[y * SHRINK]
        target = sheet[y0 + y]
        for x in range(cw):
            i = x * SHRINK * n
            target[(x0 + x) * 3:(x0 + x) * 3 + 3] = source[i:i + 3]
    for d, digit in enumerate(str(k)):
        for r in range(5):
            for c in range(3):
                on = DIGITS[int(digit)][r * 3 + c] == "1"
                for dy in range(2):
                    for dx in range(2):
                        px, py = x0 + 2 + (d * 4 + c) * 2 + dx, y0 + 2 + r * 2 + dy
                        sheet[py][px * 3:px * 3 + 3] = b"\xff\xff\xff" if on else b"\x00\x00\x00"

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
pixels = zlib.compress(b"".join(b"\0" + bytes(row) for row in sheet), 9)
with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))
print(f"contact-sheet: {out} ({KINDS} cells, {width} x {height})")
PYTHON
if [[ "$sheet" == effects ]]; then
    for ((cell = 0; cell < cells; ++cell)); do printf '%d %s  ' "$cell" "${effects[cell]}"; done
    echo
fi
