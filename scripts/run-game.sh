#!/usr/bin/env bash
# Builds the runner in release and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF
cmake --build "$build" --target zorvane
exec "$build/zorvane" "$@"
