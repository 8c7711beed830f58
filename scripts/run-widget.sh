#!/usr/bin/env bash
# Set-up, release build, then the widget.
#
# With a usable display the widget starts on it and this script ends when the widget ends (Esc
# closes it). Without one ($DISPLAY empty, or no X server answers on it) the widget runs for a few
# seconds on a private 800 x 600 Xvfb screen, a screenshot of it is saved in the build folder
# (build/release/screenshot.png; the checkout is left as it was), Esc is sent to it, and its exit
# code is reported (and returned).
#
#   bash scripts/run-widget.sh                 set-up, build, run
#   bash scripts/run-widget.sh --no-build      run what build/release holds
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

widget=build/release/widget/deskclock
screenshot=build/release/screenshot.png
seconds_shown=4

# Runs on the private screen: start, wait for the window, screenshot, Esc, exit code.
capture() {
  "$widget" &
  local pid=$! window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $window ]]; then
    echo "run-widget: the widget opened no window" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    return 1
  fi
  sleep "$seconds_shown"

  # The window's outer rectangle with a margin; the black ground around the disc becomes
  # transparent by a flood fill from a corner, which stops at the disc's dark ring.
  local x y w h margin=8
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  mkdir -p "$(dirname "$screenshot")"
  local raw
  raw=$(mktemp --suffix=.png)
  import -window root -crop "$((w + 2 * margin))x$((h + 2 * margin))+$((x - margin))+$((y - margin))" +repage "$raw"
  convert "$raw" -alpha set -fill none -draw 'color 0,0 floodfill' "$screenshot"
  rm -f "$raw"
  echo "run-widget: screenshot saved as $PWD/$screenshot"

  # Without a window manager the focus wait may never end: it is bounded, and Esc goes to
  # whatever then has the focus, the widget's window.
  timeout 3 xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Escape
  local code=0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "run-widget: the widget did not end after Esc" >&2
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || code=$?
  echo "run-widget: the widget ended with exit code $code"
  return "$code"
}

if [[ ${1:-} == --capture ]]; then
  capture
  exit $?
fi

if [[ ${1:-} != --no-build ]]; then
  bash scripts/setup.sh
  cmake --preset release
  cmake --build --preset release
fi

if [[ ! -x $widget ]]; then
  echo "run-widget: there is no $widget to start" >&2
  exit 1
fi

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$widget"
fi
echo "run-widget: no usable display; running the widget on a private Xvfb screen"
exec bash scripts/with-xvfb.sh -s 800x600 bash scripts/run-widget.sh --capture
