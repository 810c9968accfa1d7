#!/usr/bin/env bash
# Installs the Debian packages Sortline builds with. Safe to run again:
# packages already present are skipped, and nothing is fetched when all are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev libfribidi-dev libcurl4-openssl-dev nlohmann-json3-dev
  clang-14 libclang-rt-14-dev
  # the window: SDL2, Dear ImGui (with its SDL and OpenGL 3 back-ends), stb's PNG writer,
  # Mesa's GL (llvmpipe where there is no GPU), a font with Arabic presentation forms,
  # an icon font for the HUD's pictures, Xvfb for the window's screenshot tests and
  # tesseract to read their screenshots back
  libsdl2-dev libimgui-dev libstb-dev libgl-dev libgl1-mesa-dri libegl1 fonts-dejavu-core
  fonts-font-awesome xvfb xauth tesseract-ocr
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
