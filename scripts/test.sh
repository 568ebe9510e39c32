#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless: no window, no sound device).
#   --sanitize  the tests only (no benchmarks), built into build-asan/ under the address and
#               undefined-behaviour sanitizers, where any report fails its test
# Further arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/jobs.sh"
folder=build
if [ "${1:-}" = "--sanitize" ]; then
  shift
  folder=build-asan
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$root/$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKO_SANITIZE=address,undefined -DKO_BUILD_BENCH=OFF
  cmake --build "$root/$folder" --parallel "$jobs"
else
  "$root/scripts/build.sh"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KO_NO_MSGBOX=1
cd "$root/$folder"
ctest --output-on-failure --parallel "$jobs" "$@"
