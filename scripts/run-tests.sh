#!/usr/bin/env bash
# Builds everything once, in a debug build with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test: the loader's fuzz harness runs there too, over the committed corpus
# and fixed mutations of it (fuzzing proper with libFuzzer is for a developer's machine:
# see README.md). Line tables are enough for the sanitizers' reports and build much faster
# than full debug information.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ZV_EXTRA_PACKAGES="xvfb xauth"
source "$root/scripts/deps.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
