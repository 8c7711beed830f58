#!/usr/bin/env bash
# Runs a command on a private Xvfb screen and stops the server afterwards.
# Usage: with-xvfb.sh [-s WIDTHxHEIGHT] command [args...]   (default screen 800x600, 24 bits)
set -euo pipefail
size=800x600
if [[ ${1:-} == -s ]]; then size=$2; shift 2; fi

fifo=$(mktemp -u)
mkfifo "$fifo"
# -displayfd makes the server pick a free display number and write it once it is ready.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r display <"$fifo"
rm -f "$fifo"
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

export DISPLAY=":$display"
"$@"
