#!/usr/bin/env bash
# Runs a command on a private Xvfb screen and stops the server afterwards.
# Usage: with-xvfb.sh [-s WIDTHxHEIGHT] command [args...]   (default screen 800x600, 24 bits)
set -euo pipefail
size=800x600
if [[ ${1:-} == -s ]]; then size=$2; shift 2; fi

server=""
display=""
trap '[[ -n $server ]] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }' EXIT

# -noreset: a server resets itself when its last client leaves, and refuses connections meanwhile;
# a test whose helper tools come and go would find its own server refusing the program it starts.
# -displayfd makes the server pick a free display number and write it once it is ready. Many
# servers starting at once can lose the race for a number; such a server exits without writing
# one, and another is started.
for attempt in 1 2 3 4 5; do
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  server=$!
  display=""
  read -r display <"$fifo" || true
  rm -f "$fifo"
  if [[ -n $display ]] && kill -0 "$server" 2>/dev/null; then
    break
  fi
  wait "$server" 2>/dev/null || true
  server=""
  echo "with-xvfb: the X server did not start (attempt $attempt)" >&2
  sleep 0.2
done
if [[ -z $server ]]; then
  echo "with-xvfb: no X server could be started" >&2
  exit 1
fi

export DISPLAY=":$display"
# A private screen has no session bus and no accessibility bus. GTK's accessibility bridge would
# have libdbus start a session bus for the display and the bus launcher start daemons of its own,
# which outlive the command and keep its output open after it has ended.
export NO_AT_BRIDGE=1
"$@"
