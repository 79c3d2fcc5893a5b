#!/bin/sh
# Builds one of the project's libFuzzer targets with clang (ASan + UBSan) into its own folder: the
# target's sources are compiled with the fuzzer's coverage, one object each (their dependencies go
# to DEPFILE), and linked with what else it needs from the project's build (RV_BUILD_DIR).
#   fuzz/build-target.sh TARGET [DEPFILE]   TARGET: a folder of fuzz/ holding target.sh
#   fuzz/build-target.sh --libs TARGET      prints the project libraries the target links
# DEPFILE (for the build system) receives the sources and headers the binary was built from.
# RV_FUZZ_BUILD_DIR overrides the build folder (default build-fuzz-TARGET beside the sources);
# RV_FUZZ_LAUNCHER runs each compile (ccache). Exits 77 when clang or the project's build is missing.
set -eu
list_libs=""
if [ "$1" = "--libs" ]; then
  list_libs=1
  shift
fi
target=$1
depfile=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${RV_FUZZ_BUILD_DIR:-$repo/build-fuzz-$target}
project_build=${RV_BUILD_DIR:-$repo/build}
cxx=${CXX_FUZZ:-clang++}
launcher=${RV_FUZZ_LAUNCHER:-}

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
if [ -n "$list_libs" ]; then
  echo $PROJECT_LIBS
  exit 0
fi

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz/$target: $cxx not found, skipping" >&2
  exit 77
fi
libs=""
for lib in $PROJECT_LIBS; do
  found=$(find "$project_build" -name "lib$lib.a" -o -name "lib$lib.so" | head -n 1)
  if [ -z "$found" ]; then
    echo "fuzz/$target: lib$lib not built in $project_build, skipping" >&2
    exit 77
  fi
  libs="$libs $found"
done

mkdir -p "$build/obj"
sources=""
for s in $SOURCES; do sources="$sources $repo/$s"; done
for h in $MOC_HEADERS; do
  "$(pkg-config --variable=libexecdir Qt6Core)/moc" "$repo/$h" -o "$build/moc_$(basename "$h" .h).cpp"
  sources="$sources $build/moc_$(basename "$h" .h).cpp"
done
sources="$sources $here/$target/Fuzzer.cpp"

# Libraries named among FLAGS go to the link only.
compile_flags=""
for f in $FLAGS; do
  case "$f" in -l*) ;; *) compile_flags="$compile_flags $f" ;; esac
done
# shellcheck disable=SC2086
cflags="-std=c++20 -O1 -g -fno-omit-frame-pointer -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
  -I$repo/Platform -I$repo/Kestrel/Classes -I$repo/tests/support -I$repo/tests/Kestrel/Classes/Application/Document
  $compile_flags $(pkg-config --cflags $PKGS)"
objects=""
deps=""
for s in $sources; do
  name=$(echo "${s#"$repo"/}" | tr '/' '_')
  object="$build/obj/${name%.cpp}.o"
  # shellcheck disable=SC2086
  $launcher "$cxx" $cflags -MMD -MF "$object.d" -c "$s" -o "$object"
  objects="$objects $object"
  deps="$deps $object.d"
done
# shellcheck disable=SC2086
"$cxx" -fsanitize=fuzzer,address,undefined $objects $FLAGS \
  -Wl,--start-group $libs -Wl,--end-group $(pkg-config --libs $PKGS) -Wl,-rpath,"$project_build/bundle/lib" \
  -o "$build/fuzz.new"
mv -f "$build/fuzz.new" "$build/fuzz"

# One rule for the binary: every source and header its objects were compiled from, as absolute
# paths (ccache writes them relative to the folder the compiler ran in).
if [ -n "$depfile" ]; then
  {
    printf '%s:' "$build/fuzz"
    for d in $deps; do
      for path in $(sed -e '1s/^[^:]*://' -e 's/\\$//' "$d"); do
        case "$path" in /*) printf ' %s' "$path" ;; *) printf ' %s' "$PWD/$path" ;; esac
      done
    done
    echo
  } > "$depfile"
fi
