#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks of the game's own speed: the busy
# tavern's frame and its memory over six game hours, the physics step's share of its frame, a
# save against a plain write of its file and a quick load against a plain one, a save with and
# without its picture, the tavern state's share of a frame, the character pose against the
# plain per-bone loop, and the frame with 500 animals at one spot and spread. Each prints its
# figures; none is a test and none fails on a figure. Give benchmark names to run only those (for example "world_tick save_game").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KO_NO_MSGBOX=1
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(world_tick physics save_game save_picture tavern_state character_pose animal_tick)
cd "$root/build/bench"
for name in "${names[@]}"; do
  echo "== $name"
  "./bench_$name"
done
