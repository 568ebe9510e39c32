#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless: no window, no sound device).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KO_NO_MSGBOX=1
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
