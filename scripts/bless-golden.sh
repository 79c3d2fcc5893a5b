#!/usr/bin/env bash
# Writes the reference renders in tests/fixtures/golden anew from the current engine, after an
# intended change of the pixels: builds the two golden test binaries and runs them with
# RV_BLESS_GOLDEN=1. Review the changed files (git diff --stat tests/fixtures/golden) before committing.
# Usage: scripts/bless-golden.sh [build folder, default build/]. Environment: RV_JOBS (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" -j "${RV_JOBS:-2}" --target VESKTests RVCoreTests
export QT_QPA_PLATFORM=offscreen RV_BLESS_GOLDEN=1
"$build/tests/bin/VESKTests" --gtest_filter='GoldenRender.*'
"$build/tests/bin/RVCoreTests" --gtest_filter='RVBundleLookGolden.*'
git -C "$root" status --short -- tests/fixtures/golden
