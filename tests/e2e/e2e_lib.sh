# shellcheck shell=bash
# Helpers for the end-to-end tests of the built widget: start it at a fixed moment under
# libfaketime, find its window, take screenshots, read pixels, press keys, end it.
# Sourced by widget_e2e.sh; every function works on the display in $DISPLAY (a private Xvfb).

faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
work_dir=$(mktemp -d)
widget_pid=""
widget_window=""

cleanup_e2e() {
  if [[ -n $widget_pid ]] && kill -0 "$widget_pid" 2>/dev/null; then
    kill "$widget_pid" 2>/dev/null || true
  fi
  rm -rf "$work_dir"
}
trap cleanup_e2e EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    fail "$what"
  fi
}

# start_widget "2021-04-10 09:05:07": the widget runs from that local moment on (the clock then
# advances at the normal rate); sets widget_pid and widget_window (the visible 340 x 341 window).
start_widget() {
  local moment=$1
  TZ=UTC FAKETIME="@$moment" FAKETIME_DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime_lib" \
    "$widget_binary" >"$work_dir/widget.out" 2>&1 &
  widget_pid=$!
  widget_window=""
  local candidate
  for _ in $(seq 150); do
    for candidate in $(xdotool search --onlyvisible --pid "$widget_pid" 2>/dev/null || true); do
      if [[ $(window_size "$candidate") == "340x341" ]]; then
        widget_window=$candidate
        break 2
      fi
    done
    kill -0 "$widget_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $widget_window ]]; then
    cat "$work_dir/widget.out" >&2
    fail "the widget opened no 340 x 341 window"
  fi
  wait_until_completed
}

# The window is mapped a moment before it is painted. Waits until the completed window is on the
# screen: the time label's corner shows FaceColour (at most 3 s).
wait_until_completed() {
  local position corner
  for _ in $(seq 30); do
    position=$(window_position)
    corner="$((${position% *} + 3 + 114)) $((${position#* } + 3 + 102))"
    [[ $(pixel "$(screenshot settle)" ${corner}) == DFE6F0 ]] && return 0
    sleep 0.1
  done
  fail "the start window was not completed within 3 s of being shown"
}

window_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# The outer top-left corner of the widget window on the screen, as "x y".
window_position() {
  xwininfo -id "$widget_window" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# screenshot NAME: the whole screen into $work_dir/NAME.png; prints the file name.
screenshot() {
  local file="$work_dir/$1.png"
  import -window root "$file"
  echo "$file"
}

# pixel FILE X Y: the colour at screen point (X, Y) as RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[hex:u]' info:
}

# crop FILE X Y W H NAME: that screen rectangle into $work_dir/NAME.png; prints the file name.
crop() {
  local out="$work_dir/$6.png"
  convert "$1" -crop "$4x$5+$2+$3" +repage "$out"
  echo "$out"
}

# same_pixels A B: true when two pictures of the same size have identical pixels.
same_pixels() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ $differing == 0 ]]
}

different_pixels() { ! same_pixels "$1" "$2"; }

# dark_pixels FILE: how many pixels are darker than mid grey (text and drawings).
dark_pixels() {
  convert "$1" -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The window's opacity as the window manager sees it (0..255), or "none" when it has no
# opacity property (not layered).
window_opacity() {
  local value
  value=$(xprop -id "$widget_window" _NET_WM_WINDOW_OPACITY 2>/dev/null | awk -F' = ' '/=/ {print $2}')
  if [[ -z $value ]]; then
    echo none
  else
    echo $(((value * 255 + 2147483647) / 4294967295))
  fi
}

# press_escape: Esc to the widget window.
press_escape() {
  # Keys go through the XTEST extension to the focused window; GTK ignores sent key events.
  timeout 3 xdotool windowfocus --sync "$widget_window" 2>/dev/null || true
  xdotool key Escape
}

# end_widget: Esc, then the process must end by itself with exit code 0.
end_widget() {
  press_escape
  for _ in $(seq 50); do
    kill -0 "$widget_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$widget_pid" 2>/dev/null && fail "the widget is still running 5 s after Esc"
  local code=0
  wait "$widget_pid" || code=$?
  widget_pid=""
  if [[ $code -ne 0 ]]; then
    cat "$work_dir/widget.out" >&2
    fail "the widget ended with exit code $code after Esc, not 0"
  fi
  echo "ok: Esc ends the widget with exit code 0"
}
