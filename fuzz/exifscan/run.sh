#!/bin/sh
# Builds the exifscan fuzzer with clang (ASan + UBSan) in its own build folder and runs it for
# SECONDS on a seed corpus made from the sample and crafted files.
#   fuzz/exifscan/run.sh [SECONDS] [exif|dcp]   (default 60, exif: the metadata reader; dcp: the
#                                               camera profile reader)
# RV_FUZZ_BUILD_DIR overrides the build folder (default build-exif-fuzz beside the sources).
# Exits 77 when clang is missing, so CTest reports the test as skipped.
set -eu
seconds=${1:-60}
target=${2:-exif}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${RV_FUZZ_BUILD_DIR:-$repo/build-exif-fuzz}
case "$target" in
  exif) fuzzer=ExifscanFuzzer.cpp; binary=exifscan_fuzz; seeds="$repo/../shared/fixtures/exif $repo/tests/fixtures/exifscan" ;;
  dcp) fuzzer=DcpFuzzer.cpp; binary=exifscan_dcp_fuzz; build="$build-dcp"
       seeds="$repo/tests/fixtures/dcp $repo/../shared/fixtures/exif" ;;
  *) echo "fuzz/exifscan: unknown target $target" >&2; exit 2 ;;
esac
cxx=${CXX_FUZZ:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz/exifscan: $cxx not found, skipping" >&2
  exit 77
fi

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$repo/exifscan/include" "$repo"/exifscan/src/*.cpp "$here/$fuzzer" \
  -o "$build/$binary"

# Seeds: the shared samples and our crafted files (read-only sources, copied).
for dir in $seeds; do for f in "$dir"/*; do
  case "$f" in *.md|*.py) continue ;; esac
  [ -f "$f" ] && cp -f "$f" "$build/seeds/" 2>/dev/null || true
done; done
chmod -R u+w "$build/seeds"

cd "$build"
# libFuzzer's own exit code for a finding is 77, which CTest would read as a skip.
exec ./$binary -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -error_exitcode=1 -timeout_exitcode=1 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" corpus seeds
