#!/usr/bin/env bash
# Installs the Debian packages of scripts/apt-packages.txt that are missing, then configures and builds.
# Usage: scripts/setup.sh [build-dir]   (environment: RV_BUILD_TYPE, RV_CMAKE_ARGS, RV_JOBS: parallel
# jobs, default all cores)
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
cmake --build "$build" --parallel "${RV_JOBS:-$(nproc)}"
