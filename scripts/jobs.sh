#!/usr/bin/env bash
# Prints how many compile or test jobs this machine can run at once: the cores,
# capped so that each job has about 2 GiB of the memory now available.
# SORTLINE_JOBS, when set, is used as it is.
set -euo pipefail
if [ -n "${SORTLINE_JOBS:-}" ]; then echo "$SORTLINE_JOBS"; exit 0; fi
cores=$(nproc 2>/dev/null || echo 4)
per_job_kib=$((2 * 1024 * 1024))
avail_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || true)
jobs=$cores
if [ -n "$avail_kib" ]; then
  by_mem=$((avail_kib / per_job_kib))
  if [ "$by_mem" -lt "$jobs" ]; then jobs=$by_mem; fi
fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
echo "$jobs"
