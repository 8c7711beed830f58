# shellcheck shell=bash
# Helpers for the end-to-end tests of the built widget: start a desktop (window manager and
# compositor) on the private screen, start the widget at a fixed moment under libfaketime, find
# its window, take screenshots, read pixels, press keys, end it.
# Sourced by widget_e2e.sh; every function works on the display in $DISPLAY (a private Xvfb).

faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
work_dir=$(mktemp -d)
widget_pid=""
widget_window=""
# The local moment the widget's clock shows; the clock stands still until the test moves it.
clock_file="$work_dir/clock"
# The desktop the cases run on: none (the bare X server), openbox, xfwm4 (with its own
# compositor) or picom (openbox with picom as the compositor).
desktop=${E2E_DESKTOP:-none}
desktop_pids=()

cleanup_e2e() {
  if [[ -n $widget_pid ]] && kill -0 "$widget_pid" 2>/dev/null; then
    kill "$widget_pid" 2>/dev/null || true
  fi
  local pid
  for pid in "${desktop_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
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

# wait_for SECONDS COMMAND...: polls the command every tenth of a second until it succeeds; false
# when it has not within that time.
wait_for() {
  local limit=$1 tenth
  shift
  for ((tenth = 0; tenth < limit * 10; tenth++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# A window manager runs that manages windows (EWMH).
window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# picom has taken the screen's compositing selection: its registration window exists.
picom_ready() { xwininfo -root -tree 2>/dev/null | grep -q '"picom"'; }

# start_desktop: the window manager (and compositor) of $desktop, ready before it returns.
start_desktop() {
  export XDG_CONFIG_HOME=${XDG_CONFIG_HOME:-$work_dir/config}
  mkdir -p "$XDG_CONFIG_HOME"
  case $desktop in
  none) return 0 ;;
  openbox | picom)
    openbox --sm-disable >"$work_dir/wm.log" 2>&1 &
    desktop_pids+=($!)
    ;;
  xfwm4)
    # xfwm4 reads its settings over D-Bus: a session bus of its own, ended with the desktop. The
    # bus runs as its own process rather than under dbus-run-session, which leaves its bus behind
    # when it is stopped by a signal.
    dbus-daemon --session --fork --print-address=3 --print-pid=4 \
      3>"$work_dir/bus.address" 4>"$work_dir/bus.pid" || fail "no session bus for xfwm4"
    desktop_pids+=("$(<"$work_dir/bus.pid")")
    DBUS_SESSION_BUS_ADDRESS=$(<"$work_dir/bus.address") \
      xfwm4 --compositor=on --sm-client-disable >"$work_dir/wm.log" 2>&1 &
    desktop_pids+=($!)
    ;;
  *) fail "no such desktop: $desktop" ;;
  esac
  wait_for 20 window_manager_ready || { cat "$work_dir/wm.log" >&2; fail "$desktop did not start"; }
  if [[ $desktop == picom ]]; then
    # No OpenGL on the virtual screen: picom draws with XRender.
    picom --backend xrender >"$work_dir/compositor.log" 2>&1 &
    desktop_pids+=($!)
    wait_for 20 picom_ready || { cat "$work_dir/compositor.log" >&2; fail "picom did not start"; }
  fi
  echo "desktop: $desktop"
}

# A compositor blends translucent windows on this desktop.
composited() { [[ $desktop == xfwm4 || $desktop == picom ]]; }

# set_clock "2021-04-10 09:05:07": the moment the widget's clock shows from now on.
set_clock() {
  echo "$1" >"$clock_file"
}

# start_widget "2021-04-10 09:05:07": the widget runs with its clock standing at that local
# moment (set_clock moves it); sets widget_pid and widget_window (the visible 340 x 341 window)
# and returns once the window is completed.
start_widget() {
  set_clock "$1"
  TZ=UTC FAKETIME_TIMESTAMP_FILE="$clock_file" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD="$faketime_lib" "$widget_binary" >"$work_dir/widget.out" 2>&1 &
  widget_pid=$!
  widget_window=""
  if ! wait_for 30 find_widget_window; then
    cat "$work_dir/widget.out" >&2
    fail "the widget opened no 340 x 341 window"
  fi
  wait_until_completed
}

# Sets widget_window to the widget's visible 340 x 341 window; false while there is none.
find_widget_window() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --pid "$widget_pid" 2>/dev/null || true); do
    if [[ $(window_size "$candidate") == "340x341" ]]; then
      widget_window=$candidate
      return 0
    fi
  done
  if ! kill -0 "$widget_pid" 2>/dev/null; then
    cat "$work_dir/widget.out" >&2
    fail "the widget ended before it opened its window"
  fi
  return 1
}

# unit_drawn FILE x y w h: that client rectangle (see client_point) is a label as the completed
# window draws it: mostly FaceColour, with a caption in it.
unit_drawn() {
  local part commonest
  part=$(crop_unit "$1" drawn "$(($2 + 4))" "$(($3 + 4))" "$(($4 - 8))" "$(($5 - 8))")
  commonest=$(convert "$part" -depth 8 -format %c histogram:info:- | sort -rn | awk 'NR == 1')
  grep -q "#$face_colour" <<<"$commonest" && [[ $(dark_pixels "$part") -gt 20 ]]
}

# The three labels are filled and show their captions.
labels_drawn() {
  local shot
  shot=$(screenshot settle)
  unit_drawn "$shot" "${time_label[@]}" && unit_drawn "$shot" "${seconds_label[@]}" &&
    unit_drawn "$shot" "${date_label[@]}"
}

# The window is mapped a moment before it is painted: waits until the completed window is on the
# screen, its three labels filled and captioned.
wait_until_completed() {
  read -r window_x window_y < <(window_position)
  wait_for 20 labels_drawn || fail "the start window was not completed within 20 s of being shown"
}

window_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# The outer top-left corner of the widget window on the screen, as "x y".
window_position() {
  xwininfo -id "$widget_window" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

# The widget window's _NET_WM_STATE atoms, one a line.
window_states() {
  xprop -id "$widget_window" _NET_WM_STATE 2>/dev/null | sed -e 's/.*= //' -e 's/, /\n/g'
}

# The frame the window manager puts round the window, "left right top bottom"; "0 0 0 0" when
# it has set none.
frame_extents() {
  local value
  value=$(xprop -id "$widget_window" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' '/=/ {print $2}')
  if [[ -z $value ]]; then echo "0 0 0 0"; else echo "${value//,/}"; fi
}

# The widget window is the desktop's active window.
widget_active() {
  local active
  # Some managers (xfwm4) write a second, empty window after the active one.
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
  [[ -n $active && $((active)) -eq $widget_window ]]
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

# press_escape: Esc to the widget window. A window manager gives the shown window the focus by
# itself; on the bare server the focus is put there first.
press_escape() {
  if [[ $desktop == none ]]; then
    # Keys go through the XTEST extension to the focused window; GTK ignores sent key events.
    timeout 3 xdotool windowfocus --sync "$widget_window" 2>/dev/null || true
  else
    wait_for 10 widget_active || fail "the widget window is not the active window"
  fi
  xdotool key Escape
}

widget_running() { kill -0 "$widget_pid" 2>/dev/null; }
widget_ended() { ! widget_running; }

# end_widget: Esc, then the process must end by itself with exit code 0.
end_widget() {
  press_escape
  wait_for 10 widget_ended || fail "the widget is still running 10 s after Esc"
  local code=0
  wait "$widget_pid" || code=$?
  widget_pid=""
  if [[ $code -ne 0 ]]; then
    cat "$work_dir/widget.out" >&2
    fail "the widget ended with exit code $code after Esc, not 0"
  fi
  echo "ok: Esc ends the widget with exit code 0"
}
