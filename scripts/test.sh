#!/usr/bin/env bash
# Set-up, the format check, debug build and every test; then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz harness. Exits
# non-zero when anything fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
# The tree is formatted as .clang-format says.
bash scripts/check-format.sh
cmake --preset debug
cmake --build --preset debug
# GUI tests need a display: they get a private 800 x 600 Xvfb screen, never the user's desktop.
bash scripts/with-xvfb.sh -s 800x600 ctest --preset debug -j "$(nproc)"

# The same suite built with the sanitizers; a sanitizer report fails its test.
cmake --preset asan
cmake --build --preset asan
bash scripts/with-xvfb.sh -s 800x600 ctest --preset asan -j "$(nproc)"

# Every fuzz harness for a short time (FUZZ_SECONDS each, 60 by default); a crash fails the run.
bash fuzz/run-fuzzers.sh
