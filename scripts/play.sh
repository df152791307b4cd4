#!/usr/bin/env bash
# Installs what playing needs, builds the game alone (play preset: optimised, no tests) and
# starts it; arguments go to the game (for example: scripts/play.sh --scale 1.5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target zuvinoparlet -j "$(nproc)"
exec build/play/app/zuvinoparlet "$@"
