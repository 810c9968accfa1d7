#!/usr/bin/env bash
# Runs the fuzz targets built in a folder: every one, or those named after it
# ("save_records" or "fuzz_save_records"). The NRBF reader gets 20 s, the others
# 6 s; FUZZ_SECONDS sets one time for all (e.g. 600).
# Seeds come from tests/data/fuzz/<name> and tests/fuzz/corpus/<name> where they
# exist; new inputs and any crash stay in a temp folder (kept and named on failure).
# The targets write their files in memory (/dev/shm) where it exists: disk syncs would
# slow them tenfold.
#   bash scripts/fuzz.sh build-fuzz
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh build-fuzz settings_file prefs_store
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}
shift || true
shopt -s nullglob
targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do
    t="$dir/fuzz_${name#fuzz_}"
    if [ ! -x "$t" ]; then echo "fuzz: no target $t"; exit 1; fi
    targets+=("$t")
  done
else
  targets=("$dir"/fuzz_*)
fi
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets in $dir"; exit 0; fi
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
for t in "${targets[@]}"; do
  name=$(basename "$t")
  seconds=6
  corpus=()
  for seeds in "tests/data/fuzz/${name#fuzz_}" "tests/fuzz/corpus/${name#fuzz_}"; do
    if [ -d "$seeds" ]; then corpus+=("$seeds"); fi
  done
  case "$name" in
    fuzz_nrbf_reader) seconds=20; corpus+=(tests/data/nrbf) ;;
    fuzz_arabic_shaper|fuzz_json_record|fuzz_prefs_parser|fuzz_translation_table) seconds=6 ;;
  esac
  seconds=${FUZZ_SECONDS:-$seconds}
  work=$(mktemp -d)
  mkdir "$work/corpus"
  echo "fuzz: $name for ${seconds}s"
  "$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "${corpus[@]}" \
    >"$work/log" 2>&1 || {
    tail -50 "$work/log"; echo "fuzz: $name FAILED; inputs and log kept in $work"; exit 1; }
  grep -aE "^#[0-9]+[[:space:]]+DONE" "$work/log" | tail -1 || true
  grep -aE "^stat::(number_of_executed_units|average_exec_per_sec)" "$work/log" || true
  echo "fuzz: $name corpus $(find "$work/corpus" -type f | wc -l) new inputs"
  rm -rf "$work"
done
