#!/usr/bin/env bash
# Builds everything in a debug build with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test, then builds the game data loader's fuzz target with clang and
# fuzzes it for a short time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ZV_EXTRA_PACKAGES="clang libclang-rt-14-dev xvfb xauth"
source "$root/scripts/deps.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

fuzz="$root/build/fuzz"
cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$fuzz" --target fuzz_game_data fuzz_seed_corpus
ctest --test-dir "$fuzz" --output-on-failure
