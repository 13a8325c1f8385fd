#!/usr/bin/env bash
# Remakes the pictures of a new player's first hour in docs/screens/: the intro comic's four pages,
# the race tutorial's first three views and the play screen under the arrow keys. Each starts
# from an empty save and reaches its moment through the interface, as a player would.
set -euo pipefail
cd "$(dirname "$0")/../.."
station=${STATION:-build/release/station}
out=docs/screens
shot() {  # shot NAME SECONDS PRESS... [-- HOLD...]
  local name=$1 seconds=$2
  shift 2
  local args=() dir
  while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=(--press "$1"); shift; done
  if [ $# -gt 0 ]; then shift; for k in "$@"; do args+=(--hold "$k"); done; fi
  dir=$(mktemp -d)
  "$station" --screenshot "$out/$name.png" --seconds "$seconds" --time-site none --seed 31 ${VERBOSE:-} --data-dir "$dir" "${args[@]}"
  rm -rf "$dir"
}
page() { for i in $(seq "$2"); do echo "WindowUI/UI_ManHua/Page$1/Tap"; done; }
comicTo() {  # the taps that fill pages 1 .. $1 - 1 and turn them, then fill page $1
  for p in $(seq 1 $(($1 - 1))); do page "$p" 3; done
  page "$1" 2
}
for n in 1 2 3 4; do shot "comic-$n" $((2 + 2 * n)) $(comicTo "$n"); done

step() { echo "DisplayUI/XinSHouYinDao$1/SpeakImage/ShowNext"; }
toRace=($(comicTo 4) WindowUI/UI_ManHua/Page4/Tap $(step 1) $(step 1) $(step 2) $(step 2)
        WindowUI/UIStrot/Left/B_TieLu WindowUI/UIStrot/ToPlay/ToShow/Window/ToPlay)
shot step3-view1 30 "${toRace[@]}"
shot step3-view2 32 "${toRace[@]}" "$(step 3)"
shot step3-view3 34 "${toRace[@]}" "$(step 3)" "$(step 3)"
shot play 36 "${toRace[@]}" "$(step 3)" "$(step 3)" "$(step 3)" "$(step 3)" -- up:1.5
