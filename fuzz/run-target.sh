#!/bin/sh
# Runs one of the project's libFuzzer targets (ASan + UBSan) for SECONDS on a seed corpus, building
# it first with fuzz/build-target.sh unless RV_FUZZ_PREBUILT=1 (the build made it already, as for
# CTest's smoke tests).
#   fuzz/run-target.sh TARGET [SECONDS]      TARGET: a folder of fuzz/ holding target.sh (default 60 s)
# RV_FUZZ_BUILD_DIR overrides the build folder (default build-fuzz-TARGET beside the sources).
# Exit codes: 77 when clang or the build is missing (CTest reports a skip); 1 when the fuzzer found
# a crash, a leak, a sanitizer report or a timeout (its input is kept in the build folder's
# artifacts/); 71 when it ran out of memory; others when the build failed.
set -eu
target=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${RV_FUZZ_BUILD_DIR:-$repo/build-fuzz-$target}
export RV_FUZZ_BUILD_DIR="$build"

if [ "${RV_FUZZ_PREBUILT:-}" = 1 ]; then
  if [ ! -x "$build/fuzz" ]; then
    echo "fuzz/$target: not built in $build (clang++ missing when the build was configured), skipping" >&2
    exit 77
  fi
else
  "$here/build-target.sh" "$target"
fi

FLAGS=""
MOC_HEADERS=""
SEEDS=""
WRITES_SEEDS=""
MAX_LEN=262144
DICT=""
. "$here/$target/target.sh"

# Seeds: the target's own and the crafted fixtures of the tests (read-only sources, copied).
# The patterns are relative to the sources, wherever the script is started from.
mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
cd "$repo"
for f in $SEEDS; do
  [ -f "$f" ] && cp -f "$f" "$build/seeds/" 2>/dev/null || true
done
chmod -R u+w "$build/seeds"
[ -n "$WRITES_SEEDS" ] && RV_FUZZ_WRITE_SEEDS="$build/seeds" "$build/fuzz"

# libvips' warnings about damaged files are expected by the thousand; its caches are no leak.
export VIPS_WARNING=0
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
dict=""
[ -n "$DICT" ] && dict="-dict=$here/$target/$DICT"
cd "$build"
# libFuzzer's own exit code for a finding is 77, which CTest would read as a skip.
# shellcheck disable=SC2086
exec ./fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" $dict \
  -error_exitcode=1 -timeout_exitcode=1 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" ${RV_FUZZ_ARGS:-} corpus seeds
