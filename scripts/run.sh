#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to sortline. With a display
# (DISPLAY or WAYLAND_DISPLAY) the game opens its window; with --headless it plays the
# headless main job; without a display it plays the first day (scenarios/first-day)
# headless, unless a scenario, --frames, --seconds or --screenshot is asked for.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
headless=0
mainjob=0
for a in "$@"; do
  case "$a" in
    --headless) headless=1 ;;
    --scenario|--frames|--seconds|--screenshot|--help|-h) mainjob=1 ;;
  esac
done
if [ "$headless" = 1 ]; then
  echo "run: headless (asked for with --headless)"
elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: opening the window on ${DISPLAY:-$WAYLAND_DISPLAY}"
elif [ "$mainjob" = 1 ]; then
  echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless"
  set -- --headless "$@"
else
  # Nothing else asked for: the first day played by the scripted player.
  echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); playing scenarios/first-day headless"
  set -- --headless --scenario scenarios/first-day "$@"
fi
exec ./build/sortline "$@"
