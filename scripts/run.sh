#!/usr/bin/env bash
# Sets up, builds and starts the editor; arguments go to the editor (for example an image path).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
exec "$root/build/bundle/CorvaneVarion" "$@"
