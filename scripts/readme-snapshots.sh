#!/usr/bin/env bash
# Regenerates the pictures of the screens that the README shows (docs/screens/*.png): the
# game played headless at scale 2 with the stand-in art, from launch through the splash,
# home, level screen and story into the treatment room (after its help, the tool panel on
# page 1), then the X-ray viewer over the fracture and the design board with a painted belt
# on page 3, a music show and the toy strip with a toy chosen on page 4, and the paint view
# with the patient painted and a stamp on it, with a fixed seed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zuvinoparlet -j "$(nproc)"
out=docs/screens
mkdir -p "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
cat >"$script" <<SCRIPT
wait 1
snapshot $out/splash.png
tap 398 236
wait 7
snapshot $out/home.png
tap 384 276
wait 3
snapshot $out/level.png
tap 210 400
wait 2.5
snapshot $out/story.png
tap 384 512
wait 16
snapshot $out/room.png
drag 700 15 100 15 0.2
wait 0.5
drag 700 15 100 15 0.2
wait 1
down 1 @Xray_Icon
wait 0.1
move 1 600 500
move 1 430 350
wait 0.8
snapshot $out/room_xray.png
up 1 430 350
wait 0.5
tap @Fracture_Target
wait 1.6
down 1 @Belt_Panel
move 1 600 330
move 1 @Fracture_Target
up 1 @Fracture_Target
wait 0.5
tap @Plaster_Belt
wait 1.5
tap @Color_Bottle[2]
drag @Belt_Design+0-160 @Belt_Design+0+160 0.5
tap @Color_Bottle[7]
drag @Belt_Design-90-60 @Belt_Design+90-60 0.3
drag @Belt_Design-90+60 @Belt_Design+90+60 0.3
wait 0.5
snapshot $out/room_design.png
tap @Correct_Button
wait 1.5
drag 700 15 100 15 0.2
wait 1
tap @Radio_Icon
wait 1.5
snapshot $out/room_music.png
wait 10
tap @Toys_Icon
wait 2
tap @Toy_Thumb[1]
wait 1
snapshot $out/room_toys.png
tap @Toy_Close_Button
wait 1
tap @Paint_Icon
wait 1.5
drag 250 330 550 330 0.6
drag 250 280 550 280 0.6
tap @brushButtons[18]
drag 300 470 330 450 0.1
drag 500 470 470 450 0.1
tap @brushButtons[4]
drag 250 380 550 380 0.4
tap @clipArt1Button
wait 0.3
tap @clipArt1Buttons[1]
wait 0.8
drag @stamp[0] 470 250 0.4
wait 0.5
snapshot $out/paint.png
SCRIPT
build/release/app/zuvinoparlet --headless --scale 2 --seed 1 --language en --script "$script" \
    --trace /dev/null
echo "written: $out/splash.png $out/home.png $out/level.png $out/story.png $out/room.png" \
    "$out/room_music.png $out/room_toys.png $out/room_xray.png $out/room_design.png" \
    "$out/paint.png"
