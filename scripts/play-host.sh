#!/usr/bin/env bash
# Starts the game the way the phone app loads it: the Java host (host/java) loads
# libzuvinoparlet.so with System.loadLibrary and drives it from its render and UI threads.
# Builds the library and the host first. Arguments are the runner's: none for the window,
# or for example --headless --script tests/e2e/scripts/room_help_skip.script --seed 1.
#
# ZUV_HOST_PRESET=dev runs the ASan+UBSan build instead of the optimised one: java is not
# instrumented, so the sanitizer runtimes are preloaded into it, SIGSEGV is left to the VM
# (it uses the signal itself) and leak checking is off (LeakSanitizer cannot stop the VM's
# threads).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${ZUV_HOST_PRESET:-play}"
case "$preset" in
    play | dev) ;;
    *) echo "play-host: ZUV_HOST_PRESET is play or dev, not $preset" >&2; exit 2 ;;
esac
scripts/setup.sh "$([ "$preset" = play ] && echo play || echo test)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target zuvinoparlet_host -j "$(nproc)"
library_dir="build/$preset/lib"
if [ "$preset" = dev ]; then
    compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "build/$preset/CMakeCache.txt")"
    LD_PRELOAD="$("$compiler" -print-file-name=libasan.so):$("$compiler" -print-file-name=libubsan.so)"
    export LD_PRELOAD
    export ASAN_OPTIONS="handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"
fi
exec java "-Djava.library.path=$library_dir" -jar "$library_dir/zuvinoparlet-host.jar" "$@"
