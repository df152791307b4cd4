#!/usr/bin/env bash
# Kills a settings writer at random moments of its flushes, a thousand times unless told
# otherwise, restarting after each kill as the game would; fails on a torn file, a lost key
# or a temporary file the restart left, and prints the figures.
# Usage: scripts/settings-kill-campaign.sh [KILLS]   (BUILD_DIR: the dev build, default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
build=${BUILD_DIR:-build/dev}
[ -f "$build/CMakeCache.txt" ] || cmake --preset dev -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target engine_settings_crash_test >/dev/null

started=$SECONDS
status=0
output=$(ZUV_SETTINGS_KILLS=$kills "$build/tests/engine_settings_crash_test" \
    --gtest_filter='SettingsCrash.*' 2>&1) || status=$?
figures=$(grep '^settings kills:' <<<"$output" || true)
echo "${figures:-settings kills: no figures (the test stopped early)}"
echo "campaign: $kills kills asked, $((SECONDS - started)) s"
done=$(sed -n 's/^settings kills: \([0-9]*\) kills.*/\1/p' <<<"$figures")
if [ "$status" -ne 0 ] || [ "${done:-0}" -ne "$kills" ]; then
    grep -E 'Failure|after kill|too few|stopped by itself' <<<"$output" | head -40 >&2 || true
    echo "campaign: FAILED" >&2
    exit 1
fi
echo "campaign: passed"
