#!/usr/bin/env bash
# Set-up, release build, then the widget on the current display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset release
cmake --build --preset release

widget=build/release/widget/deskclock
if [[ ! -x $widget ]]; then
  echo "Everything is built, but there is no widget yet: nothing to start."
  exit 0
fi
exec "$widget"
