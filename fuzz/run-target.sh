#!/bin/sh
# Builds one of the project's libFuzzer targets with clang (ASan + UBSan) in its own build folder
# and runs it for SECONDS on a seed corpus. The target's sources are compiled with the fuzzer's
# coverage; what else it needs comes from the project's build (RV_BUILD_DIR).
#   fuzz/run-target.sh TARGET [SECONDS]      TARGET: a folder of fuzz/ holding target.sh (default 60 s)
# RV_FUZZ_BUILD_DIR overrides the build folder (default build-fuzz-TARGET beside the sources).
# Exits 77 when clang or the project's build is missing, so CTest reports the test as skipped.
set -eu
target=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${RV_FUZZ_BUILD_DIR:-$repo/build-fuzz-$target}
project_build=${RV_BUILD_DIR:-$repo/build}
cxx=${CXX_FUZZ:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz/$target: $cxx not found, skipping" >&2
  exit 77
fi
# The target's list: SOURCES (compiled here), PROJECT_LIBS (from the build), PKGS (pkg-config),
# optionally FLAGS (include folders and definitions its sources need), MAX_LEN (bytes of an input)
# DICT (a libFuzzer dictionary beside it) and WRITES_SEEDS=1 (the target writes seeds made from a
# real edit when RV_FUZZ_WRITE_SEEDS names a folder) and MOC_HEADERS (headers of QObject classes
# among SOURCES, run through Qt's moc).
FLAGS=""
MOC_HEADERS=""
SEEDS=""
WRITES_SEEDS=""
MAX_LEN=262144
DICT=""
. "$here/$target/target.sh"
libs=""
for lib in $PROJECT_LIBS; do
  found=$(find "$project_build" -name "lib$lib.a" -o -name "lib$lib.so" | head -n 1)
  if [ -z "$found" ]; then
    echo "fuzz/$target: lib$lib not built in $project_build, skipping" >&2
    exit 77
  fi
  libs="$libs $found"
done

mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"
sources=""
for s in $SOURCES; do sources="$sources $repo/$s"; done
for h in $MOC_HEADERS; do
  "$(pkg-config --variable=libexecdir Qt6Core)/moc" "$repo/$h" -o "$build/moc_$(basename "$h" .h).cpp"
  sources="$sources $build/moc_$(basename "$h" .h).cpp"
done
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -fPIC \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$repo/Platform" -I"$repo/Kestrel/Classes" -I"$repo/tests/support" -I"$repo/tests/Kestrel/Classes/Application/Document" \
  $FLAGS $(pkg-config --cflags $PKGS) \
  $sources "$here/$target/Fuzzer.cpp" \
  -Wl,--start-group $libs -Wl,--end-group $(pkg-config --libs $PKGS) -Wl,-rpath,"$project_build/bundle/lib" \
  -o "$build/fuzz"

# Seeds: the target's own and the crafted fixtures of the tests (read-only sources, copied).
# The patterns are relative to the sources, wherever the script is started from.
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
# shellcheck disable=SC2086
exec ./fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$MAX_LEN" $dict \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" ${RV_FUZZ_ARGS:-} corpus seeds
