#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to sortline. With a display
# (DISPLAY or WAYLAND_DISPLAY) the game opens its window; without one, or with
# --headless, it plays the headless main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 1 ]; then
  echo "run: headless (asked for with --headless)"
elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: opening the window on ${DISPLAY:-$WAYLAND_DISPLAY}"
else
  echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless"
  set -- --headless "$@"
fi
exec ./build/sortline "$@"
