#!/usr/bin/env bash
# Configures and builds Sortline into build/ (or the folder given as $1).
# Parallel jobs are capped by cores and by available memory (a sanitizer build
# needs well over a gigabyte per compiler); SORTLINE_JOBS overrides the figure.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
jobs=$(bash scripts/jobs.sh)
launcher=()
if command -v ccache >/dev/null 2>&1 && [ -n "${SORTLINE_CCACHE:-}" ]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
echo "build: $dir with $jobs jobs"
cmake --build "$dir" -j "$jobs"
