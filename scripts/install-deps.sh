#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
#   --fuzz  also clang and its runtimes (libFuzzer and the sanitizers), for the fuzz build
set -euo pipefail

fuzz=0
for arg in "$@"; do
  case "$arg" in
    --fuzz) fuzz=1 ;;
    *) echo "install-deps: unknown option $arg (known: --fuzz)" >&2; exit 2 ;;
  esac
done

packages=(
  g++ cmake ninja-build pkg-config ccache git python3
  liblua5.3-dev
  zlib1g-dev libzstd-dev liblz4-dev libsnappy-dev lzma-dev liblzma-dev
  libogg-dev libvorbis-dev libopus-dev libopusfile-dev libflac-dev
  libtheora-dev libvpx-dev libwebm-dev libmpg123-dev libmp3lame-dev
  libpng-dev libjpeg62-turbo-dev libwebp-dev libtiff-dev
  libfreetype-dev fonts-dejavu-core fonts-noto-color-emoji fonts-materialdesignicons-webfont
  libmbedtls-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsquish-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libfaudio-dev libbullet-dev
  libfluidsynth-dev fluid-soundfont-gm espeak-ng
  xvfb xauth xdg-utils
)
# clang only recommends its runtimes, and recommendations are not installed here.
if [ "$fuzz" -eq 1 ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages are installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
