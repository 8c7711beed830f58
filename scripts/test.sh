#!/usr/bin/env bash
# Set-up, debug build and every test. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
# GUI tests need a display: they get a private 800 x 600 Xvfb screen, never the user's desktop.
bash scripts/with-xvfb.sh -s 800x600 ctest --preset debug -j "$(nproc)"
