#!/usr/bin/env bash
# Builds the game (release preset) and starts it; arguments go to the game
# (for example: scripts/play.sh --headless --script my.script).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zuvinoparlet -j "$(nproc)"
exec build/release/app/zuvinoparlet "$@"
