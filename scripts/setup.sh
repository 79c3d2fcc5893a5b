#!/usr/bin/env bash
# Installs the Debian packages of scripts/apt-packages.txt that are missing, then configures and builds.
# Usage: scripts/setup.sh [build-dir]   (environment: RV_BUILD_TYPE, RV_CMAKE_ARGS, RV_JOBS: parallel
# jobs, default all cores as far as the free memory holds RV_JOB_MEMORY_MB (default 2000) for each)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$root/scripts/apt-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RV_BUILD_TYPE:-RelWithDebInfo}" ${RV_CMAKE_ARGS:-} >/dev/null
# The heaviest test files take close to 2 GB each to compile (more under the sanitizers); a compiler
# killed for memory fails the whole build.
jobs=${RV_JOBS:-}
if [ -z "$jobs" ]; then
  available_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  jobs=$(( available_mb / ${RV_JOB_MEMORY_MB:-2000} ))
  [ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)
  [ "$jobs" -ge 1 ] || jobs=1
fi
cmake --build "$build" --parallel "$jobs"
