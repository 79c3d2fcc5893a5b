#!/bin/sh
# Builds the resource-reader fuzzer with clang (ASan + UBSan) in its own build folder and runs it for
# SECONDS on seeds made from the test filters' resources.
#   fuzz/rvpsresource/run.sh [SECONDS]          (default 60)
# RV_FUZZ_BUILD_DIR overrides the build folder; RV_FUZZ_SEEDS names a folder of seed resources.
# Exits 77 when clang is missing, so CTest reports the test as skipped.
set -eu
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${RV_FUZZ_BUILD_DIR:-$repo/build-rvpsresource-fuzz}
cxx=${CXX_FUZZ:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz/rvpsresource: $cxx not found, skipping" >&2
  exit 77
fi

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$repo" "$repo/RVPSPluginsServices/RVPSPiPLReader.cpp" "$here/RVPSResourceFuzzer.cpp" \
  -o "$build/rvpsresource_fuzz"

if [ -n "${RV_FUZZ_SEEDS:-}" ] && [ -d "$RV_FUZZ_SEEDS" ]; then
  find "$RV_FUZZ_SEEDS" -name '*.rsrc' -exec cp -f {} "$build/seeds/" \; 2>/dev/null || true
fi
printf '8BIMkind\0\0\0\0\0\0\0\0048BFM8BIMname\0\0\0\0\0\0\0\005\004Blur' > "$build/seeds/crafted"

cd "$build"
# libFuzzer's own exit code for a finding is 77, which CTest would read as a skip.
exec ./rvpsresource_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -error_exitcode=1 -timeout_exitcode=1 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" corpus seeds
