#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing: "play" what building and
# playing the game needs, "test" (the default) that and what the tests need besides.
# Runs as root, or through sudo when it is not.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libpng-dev zlib1g-dev libfreetype-dev libpugixml-dev
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    libcurl4-openssl-dev openjdk-17-jdk-headless openjdk-17-jre
    fonts-dejavu-core fonts-droid-fallback
    librsvg2-dev espeak-ng libfluidsynth-dev timgm6mb-soundfont
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)
# The test frameworks, the fuzzers' compiler and the python that makes their seeds, the
# virtual display of the window tests and pixman, which the rasterizer is benchmarked against.
test_packages=(
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev python3
    xvfb xauth
)
case "${1:-test}" in
    play) ;;
    test) packages+=("${test_packages[@]}") ;;
    *) echo "setup: say play or test, not $1" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: run as root or install sudo: need ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
