#!/usr/bin/env bash
# Sets up, builds and runs every test; ends with CTest's summary.
# Environment: RV_JOBS (parallel jobs, default all cores), RV_BUILD_TYPE, RV_CMAKE_ARGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure --parallel "${RV_JOBS:-$(nproc)}" --timeout 600
