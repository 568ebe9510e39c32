#!/usr/bin/env bash
# Writes a picture of every window a player reaches outside the editor, as the player sees it at
# 1024 x 768, and a contact sheet of them: the built game plays tests/play/windows.steps in a
# folder of its own on the offscreen display, its "capture" steps writing the pictures.
#   scripts/window_sheet.sh [folder]   (default: build/window-sheet; the sheet is sheet.png in it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/window-sheet}")
build="$root/build"
[ -x "$build/quellmarsh" ] && [ -f "$build/Bin/Project.pak" ] || "$root/scripts/build.sh"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/Bin" "$run/data" "$run/config" "$run/cache" "$out"
cp "$build/quellmarsh" "$run/"
cp "$build/Bin/Project.pak" "$run/Bin/"
cp "$root/tests/play/windows.steps" "$run/steps.txt"
# The game leaves once the pictures are written.
printf 'click GUI_Alert yes 1 30\nwait state ExitState 60\n' >>"$run/steps.txt"
(cd "$run" && env KO_NO_MSGBOX=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME="$run" \
  XDG_DATA_HOME="$run/data" XDG_CONFIG_HOME="$run/config" XDG_CACHE_HOME="$run/cache" KO_TEST_DRIVE=steps.txt \
  ./quellmarsh >out.txt 2>err.txt) || { cat "$run/err.txt" >&2; exit 1; }
rm -f "$out"/*.png
cp "$run"/*.png "$out/"
"$build/tools/kocontent" --sheet pictures "$out/sheet.png" "$out"
echo "$(ls "$out"/*.png | wc -l) pictures and the sheet in $out"
