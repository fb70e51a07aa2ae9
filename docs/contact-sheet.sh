#!/usr/bin/env bash
# Draws docs/contact-sheet.png, the README's picture of the show: twelve shots
# of demo-capture at chosen instants, each shown at the PC monitor's 4:3 and
# labelled with its time and scene. Needs a build (./test.sh or ./play.sh) and
# ImageMagick.
#
#   docs/contact-sheet.sh [build-directory]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
sheet="$root/docs/contact-sheet.png"

# Seconds into the show, and what is on the screen then.
instants=(
  "4 the banner"
  "12 the opener"
  "18 the splash"
  "30 the wireframe"
  "58 the wireframe"
  "70 the wireframe"
  "82 the slideshow"
  "106 the slideshow"
  "130 the prompt"
  "141 the fire"
  "152 the credits"
  "170 the credits"
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shots=()
for instant in "${instants[@]}"; do
  shots+=(--shot "${instant%% *}:$work/${instant%% *}.png")
done
(cd "$build" && ./demo-capture --quiet "${shots[@]}" >/dev/null)

# A 320x200 shot fills a 4:3 screen: each tile is 320x240, pixels kept sharp.
tiles=()
for instant in "${instants[@]}"; do
  seconds="${instant%% *}"
  label="$(printf '%d:%02d  %s' $((seconds / 60)) $((seconds % 60)) "${instant#* }")"
  convert "$work/$seconds.png" -filter point -resize '640x400!' -filter triangle -resize '320x240!' \
    -background '#202020' -fill '#e0e0e0' -font DejaVu-Sans -pointsize 13 \
    label:"$label" -gravity center -append "$work/tile-$seconds.png"
  tiles+=("$work/tile-$seconds.png")
done
montage "${tiles[@]}" -tile 4x -geometry +4+4 -background "#202020" -depth 8 "$sheet"
echo "Wrote $sheet"
