#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan and runs every test
# there; ends with CTest's summary. The fuzz targets (label "fuzz") are left out: they carry their
# own sanitizers and run in the plain test command.
# Usage: scripts/test-sanitizers.sh [build-dir]   (environment: RV_JOBS, RV_JOB_MEMORY_MB, RV_CMAKE_ARGS)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}

# Set before the build too: the build lists each test executable's cases by running it.
supp=$root/tests/support/sanitizers
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
RV_JOB_MEMORY_MB=${RV_JOB_MEMORY_MB:-2800} RV_CMAKE_ARGS="-DRV_SANITIZE=ON -DRV_BENCH=OFF ${RV_CMAKE_ARGS:-}" "$root/scripts/setup.sh" "$build"

cd "$build"
ctest --output-on-failure --parallel "${RV_JOBS:-$(nproc)}" --timeout 900 -LE fuzz
