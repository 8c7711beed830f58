#!/usr/bin/env bash
# End-to-end tests of the built widget on an 800 x 600 screen (a private Xvfb), at fixed moments
# of a clock that the test moves (libfaketime's timestamp file).
#
#   widget_e2e.sh CASES WIDGET_BINARY LAYOUT_PRINTER
#       run the cases (comma-separated) one after the other on the display in $DISPLAY; the
#       LAYOUT_PRINTER program prints the unit rectangles of the widget's definition
#
# E2E_DESKTOP chooses what runs on the screen besides the widget: none (the default, the bare X
# server), openbox, xfwm4 (with its own compositor) or picom (openbox with picom).
#
# Cases: placement, outline, labels, ticking, drag, zones, midnight, frame, escape, fonts, wayland,
# display-lost. Each case starts the widget anew and, unless it says otherwise, ends it with Esc
# and requires exit code 0.
set -euo pipefail
case_names=$1
widget_binary=$2
layout_printer=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/e2e_lib.sh"

# Window geometry on an 800 x 600 screen: the 340 x 341 window is centred. The cases read the
# window's real place (start_widget); placement checks that it is this one.
centre_x=230
centre_y=129
window_x=$centre_x
window_y=$centre_y
# The client area starts inside the window's thin dialog frame; every unit rectangle below is in
# client coordinates and is sampled with a margin wider than that frame.
frame=${E2E_FRAME:-3}

# Screen point of a client point.
client_point() { echo "$((window_x + frame + $1)) $((window_y + frame + $2))"; }

face_colour=DFE6F0  # FaceColour 0xF0E6DF as RRGGBB
face_picture="$here/../../widget/assets/face_background.png"
# The 340 x 340 face scaled down to fit the client area (the window less its frame).
face_size=$((340 - 2 * frame))x$((340 - 2 * frame))

# The unit rectangles of the window definition (client coordinates): x y width height, as
# arrays time_label, seconds_label, date_label, picture_box, upper_zone (it lowers the opacity)
# and lower_zone (it raises it).
layout=$("$layout_printer")
eval "$layout"

# crop_unit FILE NAME x y w h: the unit's rectangle from a screenshot.
crop_unit() {
  local file=$1 name=$2 sx sy
  read -r sx sy < <(client_point "$3" "$4")
  crop "$file" "$sx" "$sy" "$5" "$6" "$name"
}

# drag_from x y dx dy: a left-button drag from client point (x, y) by (dx, dy), in small steps.
drag_from() {
  local sx sy
  read -r sx sy < <(client_point "$1" "$2")
  drag_from_screen "$sx" "$sy" "$3" "$4"
}

# The window's outer top-left corner is at "x y".
window_at() { [[ $(window_position) == "$1 $2" ]]; }

# drag_from_screen x y dx dy: the same from a screen point; returns once the pointer is released.
drag_from_screen() {
  local sx=$1 sy=$2 dx=$3 dy=$4 step
  xdotool mousemove "$sx" "$sy" sleep 0.1 mousedown 1 sleep 0.1
  for step in 1 2 3 4 5; do
    xdotool mousemove "$((sx + dx * step / 5))" "$((sy + dy * step / 5))" sleep 0.05
  done
  xdotool sleep 0.1 mouseup 1
}

# click_on x y w h: a left click in the middle of a client rectangle.
click_on() {
  local sx sy
  read -r sx sy < <(client_point "$(($1 + $3 / 2))" "$(($2 + $4 / 2))")
  xdotool mousemove "$sx" "$sy" sleep 0.1 click 1
}

# The window's opacity property reads LEVEL (0..255, or none).
opacity_is() { [[ $(window_opacity) == "$1" ]]; }

case_placement() {
  start_widget "2021-04-10 09:05:07"
  check "the window is 340 x 341" [ "$(window_size "$widget_window")" == 340x341 ]
  check "its outer top-left corner is at ($centre_x, $centre_y)" window_at "$centre_x" "$centre_y"
  end_widget
}

ring_grey=68  # the ring's RGB 68, 68, 68

# outline_band FILE: the window's pixels (grey) that the outline keeps at 145 pixels or more from
# the disc's centre, black elsewhere; prints the picture's name.
outline_band() {
  local kept="$work_dir/kept.png" far="$work_dir/far.png" out="$work_dir/band.png"
  # The outline keeps every pixel of the mask that is not pure white.
  convert "$here/../../widget/assets/shape_mask.png" -alpha off -fill black -opaque white \
    -fill white +opaque black "$kept"
  convert -size 340x340 xc:white -fill black -draw "circle 172.5,175.5 172.5,30.5" "$far"
  convert "$1" -crop "340x340+$window_x+$window_y" +repage -colorspace Gray \
    "$kept" -compose Multiply -composite "$far" -compose Multiply -composite "$out"
  echo "$out"
}

case_outline() {
  start_widget "2021-04-10 09:05:07"
  local shot ground point x y
  shot=$(screenshot outline)
  ground=$(pixel "$shot" 5 5)
  # Window points as (x, y) from the outer top-left corner: the four corners, the bottom row
  # (below the 340-row mask) and points just outside the disc are cut away; a point of the time
  # label near the centre and points just inside the disc stay. (The centre itself lies in the
  # picture box, whose animation may show a black outline there, the colour of the ground.)
  for point in "0 0" "339 0" "0 340" "339 340" "170 340" "10 175" "334 175" "170 12" "40 40"; do
    read -r x y <<<"$point"
    check "window point ($x, $y) shows the screen behind it" \
      [ "$(pixel "$shot" $((window_x + x)) $((window_y + y)))" == "$ground" ]
  done
  for point in "120 106" "170 22" "20 175" "325 175" "170 328"; do
    read -r x y <<<"$point"
    check "window point ($x, $y) belongs to the window" \
      [ "$(pixel "$shot" $((window_x + x)) $((window_y + y)))" != "$ground" ]
  done
  # Between the ring and the outline's edge nothing of the window's light background shows: on a
  # dark screen every window pixel of the outer band (from well inside the ring to the edge) is
  # the ring's dark grey, none lighter.
  local band lightest
  band=$(outline_band "$shot")
  lightest=$(convert "$band" -format '%[fx:int(maxima*255+0.5)]' info:)
  echo "the lightest window pixel between the ring and the outline's edge: $lightest of 255"
  check "no window pixel between the ring and the outline's edge is lighter than the ring" \
    [ "$lightest" -le $((ring_grey + 2)) ]
  # A press on a cut-away point reaches the screen behind, not the window: the window, which
  # drags from anywhere it is, stays where it is.
  for point in "1 1" "338 339" "170 340"; do
    read -r x y <<<"$point"
    drag_from_screen $((window_x + x)) $((window_y + y)) 30 30
    check "a drag from cut-away point ($x, $y) leaves the window in place" window_at "$window_x" "$window_y"
  done
  # The drag from the face lands exactly 30 pixels away: a late move from one of the drags above
  # would show there too.
  drag_from_screen $((window_x + 170)) $((window_y + 60)) 30 30
  check "a drag from the face itself moves the window" \
    wait_for 10 window_at "$((window_x + 30))" "$((window_y + 30))"
  end_widget
}

case_labels() {
  # A moment whose captions differ from the face's mock-up digits and date block.
  start_widget "2021-04-11 11:11:11"
  local shot face unit part commonest under face_ink shown_ink
  shot=$(screenshot labels)
  # The face as the window draws it: scaled into the client area, keeping its aspect ratio.
  face="$work_dir/face.png"
  convert "$face_picture" -background "#$face_colour" -flatten -resize "$face_size!" "$face"
  for unit in time_label seconds_label date_label; do
    declare -n rect=$unit
    # Inset by the frame's uncertainty so the sample holds only the label's own pixels.
    part=$(crop_unit "$shot" "$unit" $((rect[0] + 4)) $((rect[1] + 4)) $((rect[2] - 8)) $((rect[3] - 8)))
    commonest=$(convert "$part" -depth 8 -format %c histogram:info:- | sort -rn | awk 'NR == 1')
    check "$unit is filled with FaceColour" grep -q "#$face_colour" <<<"$commonest"
    check "$unit shows a caption" [ "$(dark_pixels "$part")" -gt 20 ]
    # The face's drawings under the label are hidden: most of its dark pixels are not dark on
    # the screen, even next to the caption's own strokes. The date block's caption is drawn in
    # the face and size of the face's own mock-up date block, right over it, so "next to" is one
    # pixel: two would count half of the mock-up as shown under the caption alone.
    under=$(convert "$face" -crop "$((rect[2] - 8))x$((rect[3] - 8))+$((rect[0] + 4))+$((rect[1] + 4))" +repage \
      -colorspace Gray -threshold 50% -negate "$work_dir/under-$unit.png" && echo "$work_dir/under-$unit.png")
    face_ink=$(convert "$under" -format '%[fx:int(mean*w*h+0.5)]' info:)
    shown_ink=$(convert "$part" -colorspace Gray -threshold 50% -negate -morphology Dilate Disk:1 \
      "$under" -compose Multiply -composite -format '%[fx:int(mean*w*h+0.5)]' info:)
    echo "$unit: $face_ink dark pixels of the face under it, $shown_ink of them dark on the screen"
    check "the face under $unit has drawings" [ "$face_ink" -gt 20 ]
    check "they are hidden by $unit" [ $((shown_ink * 2)) -lt "$face_ink" ]
    unset -n rect
  done
  end_widget
}

# unit_shows NAME REFERENCE UNIT: a fresh screenshot's crop of UNIT equals the picture REFERENCE.
unit_shows() {
  declare -n rect=$3
  same_pixels "$2" "$(crop_unit "$(screenshot "$1")" "$1-now" "${rect[@]}")"
}
unit_changed() { ! unit_shows "$@"; }

case_ticking() {
  # The clock stands still until the test moves it: every change on the screen is the test's.
  start_widget "2021-04-10 09:05:07"
  local first seconds_0 time_0 seconds_1
  first=$(screenshot ticking-0)
  seconds_0=$(crop_unit "$first" seconds-0 "${seconds_label[@]}")
  time_0=$(crop_unit "$first" time-0 "${time_label[@]}")
  set_clock "2021-04-10 09:05:08"
  check "the seconds change once the clock has moved on a second" \
    wait_for 10 unit_changed ticking-1 "$seconds_0" seconds_label
  check "the hours and minutes stay at 09:05 meanwhile" unit_shows ticking-1b "$time_0" time_label
  seconds_1=$(crop_unit "$(screenshot ticking-1c)" seconds-1 "${seconds_label[@]}")
  set_clock "2021-04-10 09:05:09"
  check "the seconds change again with the next second" \
    wait_for 10 unit_changed ticking-2 "$seconds_1" seconds_label
  set_clock "2021-04-10 09:06:00"
  check "the hours and minutes change with the minute" \
    wait_for 10 unit_changed ticking-3 "$time_0" time_label
  end_widget
}

case_drag() {
  start_widget "2021-04-10 09:05:07"
  local x=$window_x y=$window_y unit
  for unit in time_label picture_box; do
    declare -n rect=$unit
    drag_from $((rect[0] + rect[2] / 2)) $((rect[1] + rect[3] / 2)) -60 40
    x=$((x - 60))
    y=$((y + 40))
    check "a drag on $unit moves the window by (-60, 40) to ($x, $y)" wait_for 10 window_at "$x" "$y"
    window_x=$x window_y=$y
    unset -n rect
  done
  end_widget
}

case_zones() {
  start_widget "2021-04-10 09:05:07"
  check "after start-up the window has no opacity set" opacity_is none
  # The counter starts at 255 and is not limited: up gives 280 (not applied), down gives 255
  # again (applied), then each click down takes 25 off.
  click_on "${lower_zone[@]}"
  # The click is handled before the next caption change: then nothing may have been applied.
  local before
  before=$(crop_unit "$(screenshot zones-0)" zones-seconds-0 "${seconds_label[@]}")
  set_clock "2021-04-10 09:05:08"
  wait_for 10 unit_changed zones-1 "$before" seconds_label || fail "the clock did not move on"
  check "a first click on the lower zone changes nothing" opacity_is none
  click_on "${upper_zone[@]}"
  check "then a click on the upper zone applies 255" wait_for 10 opacity_is 255
  local level
  for level in 230 205 180; do
    click_on "${upper_zone[@]}"
    check "another click on the upper zone applies $level" wait_for 10 opacity_is "$level"
  done
  click_on "${lower_zone[@]}"
  check "a click on the lower zone applies 205" wait_for 10 opacity_is 205
  check "clicks on the zones do not move the window" window_at "$window_x" "$window_y"
  if composited; then
    # At 205 of 255 the face is blended with the screen behind it: a point of plain FaceColour
    # (the time label's corner) shows 205/255 of the face and 50/255 of the ground.
    local shot ground shown expected sx sy
    shot=$(screenshot blended)
    ground=$(pixel "$shot" 5 5)
    read -r sx sy < <(client_point 114 102)
    shown=$(pixel "$shot" "$sx" "$sy")
    expected=$(blend "$face_colour" "$ground" 205)
    echo "FaceColour over ground $ground at 205: $shown on the screen, $expected expected"
    check "the face is blended with the desktop behind it" close_colours "$shown" "$expected" 3
  fi
  end_widget
}

# blend TOP UNDER ALPHA: TOP (RRGGBB) laid over UNDER with alpha/255, as RRGGBB.
blend() {
  local i out=""
  for i in 0 2 4; do
    out+=$(printf '%02X' $(((16#${1:i:2} * $3 + 16#${2:i:2} * (255 - $3) + 127) / 255)))
  done
  echo "$out"
}

# close_colours A B TOLERANCE: every channel of A and B (RRGGBB) within TOLERANCE.
close_colours() {
  local i d
  for i in 0 2 4; do
    d=$((16#${1:i:2} - 16#${2:i:2}))
    ((d <= $3 && d >= -$3)) || return 1
  done
}

case_midnight() {
  # Late on Sunday 11 April 2021 (lunar 二月三十): at midnight the whole date block must read as
  # that of a widget started on Monday 12 April, the first day of the third lunar month (三月初一).
  start_widget "2021-04-12 00:00:30"
  local next_day reference before
  next_day=$(screenshot next-day)
  reference=$(crop_unit "$next_day" date-next "${date_label[@]}")
  end_widget
  start_widget "2021-04-11 23:59:59"
  before=$(crop_unit "$(screenshot before-midnight)" date-before "${date_label[@]}")
  local x=${date_label[0]} y=${date_label[1]} w=${date_label[2]}
  check "the lunar names are shown" \
    [ "$(dark_pixels "$(crop_unit "$work_dir/before-midnight.png" lunar-before "$x" "$y" "$w" 15)")" -gt 20 ]
  set_clock "2021-04-12 00:00:00"
  check "after midnight the date block reads as the next day's, lunar names included" \
    wait_for 10 unit_shows after-midnight "$reference" date_label
  local lunar_before lunar_after
  lunar_before=$(crop_unit "$work_dir/before-midnight.png" lunar-before "$x" "$y" "$w" 15)
  lunar_after=$(crop_unit "$work_dir/after-midnight.png" lunar-after "$x" "$y" "$w" 15)
  check "the lunar names changed at midnight" different_pixels "$lunar_before" "$lunar_after"
  check "so did the weekday line" different_pixels \
    "$(crop_unit "$work_dir/before-midnight.png" weekday-before "$x" $((y + 28)) "$w" 20)" \
    "$(crop_unit "$work_dir/after-midnight.png" weekday-after "$x" $((y + 28)) "$w" 20)"
  end_widget
}

# The skip-taskbar and skip-pager states are both set on the widget window.
skips_taskbar_and_pager() {
  local states
  states=$(window_states)
  grep -qx _NET_WM_STATE_SKIP_TASKBAR <<<"$states" && grep -qx _NET_WM_STATE_SKIP_PAGER <<<"$states"
}

case_frame() {
  start_widget "2021-04-10 09:05:07"
  check "no frame is put round the window (_NET_FRAME_EXTENTS 0)" [ "$(frame_extents)" == "0 0 0 0" ]
  check "it is kept off the taskbar and the pager" skips_taskbar_and_pager
  drag_from 170 60 40 -30
  check "a drag from the face moves the window by exactly the drag" \
    wait_for 10 window_at $((window_x + 40)) $((window_y - 30))
  window_x=$((window_x + 40)) window_y=$((window_y - 30))
  check "after the drag it is still kept off the taskbar and the pager" skips_taskbar_and_pager
  click_on "${upper_zone[@]}"
  check "a click on the upper zone applies 230" wait_for 10 opacity_is 230
  click_on "${lower_zone[@]}"
  check "a click on the lower zone applies 255" wait_for 10 opacity_is 255
  check "after the opacity changes it is still kept off the taskbar and the pager" skips_taskbar_and_pager
  check "and still has no frame" [ "$(frame_extents)" == "0 0 0 0" ]
  end_widget
}

case_escape() {
  # Esc as the very first input, no click before it: the window must have the focus by itself.
  start_widget "2021-04-10 09:05:07"
  if [[ $desktop != none ]]; then
    check "the shown window is the active window" wait_for 10 widget_active
  fi
  xdotool key Escape
  check "Esc right after the start ends the widget" wait_for 10 widget_ended
  local code=0
  wait "$widget_pid" || code=$?
  widget_pid=""
  check "with exit code 0" [ "$code" -eq 0 ]
}

# ink_rows FILE: for each row of a picture with dark pixels, "row leftmost rightmost".
ink_rows() {
  convert "$1" -colorspace Gray -threshold 50% -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 && $0 ~ /#000000/ {
        if (!($2 in left) || $1 < left[$2]) left[$2] = $1
        if ($1 > right[$2]) right[$2] = $1
      }
      END { for (row in left) print row, left[row], right[row] }' | sort -n
}

case_fonts() {
  # The date block is laid out for the platform's fixed default GUI font, whatever font the
  # desktop's theme names: three lines (lunar names, empty, weekday and date) inside the 72 x 48
  # label, none cut off at its edges and none wrapped out of it.
  local theme shot part rows lines
  for theme in "Sans 11" "Cantarell 11" "Sans 12"; do
    mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
    printf '[Settings]\ngtk-font-name=%s\n' "$theme" >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    start_widget "2026-12-19 01:17:00"
    shot=$(screenshot "fonts-${theme// /-}")
    part=$(crop_unit "$shot" "date-${theme// /-}" "${date_label[@]}")
    rows=$(ink_rows "$part")
    # Rows with ink, grouped into the lines of text they belong to.
    lines=$(awk 'NR == 1 || $1 > last + 1 {n++} {last = $1} END {print n + 0}' <<<"$rows")
    echo "$theme: ink in rows $(awk 'NR == 1 {first = $1} {last = $1} END {print first "-" last}' <<<"$rows") in $lines lines"
    check "under theme font $theme the date block shows two lines of text" [ "$lines" -eq 2 ]
    check "under theme font $theme no text touches the label's top or bottom edge" \
      awk -v h="${date_label[3]}" '$1 == 0 || $1 == h - 1 {bad = 1} END {exit bad}' <<<"$rows"
    check "under theme font $theme no text touches the label's right edge" \
      awk -v w="${date_label[2]}" '$3 >= w - 1 {bad = 1} END {exit bad}' <<<"$rows"
    # The weekday and the date stay on one line: its ink reaches well into the right half.
    check "under theme font $theme the weekday and the date share the third line" \
      awk -v w="${date_label[2]}" 'END {exit !(($3) > w / 2)}' \
      <<<"$(awk 'NR == 1 || $1 > last + 1 {n++} {last = $1} n == 2' <<<"$rows" | sort -k3 -n)"
    end_widget
  done
}

# start_weston: a headless Wayland compositor beside the X server, with a runtime folder of its
# own; sets wayland_socket.
start_weston() {
  export XDG_RUNTIME_DIR="$work_dir/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  wayland_socket=e2e-wayland
  weston --backend=headless-backend.so --socket="$wayland_socket" --idle-time=0 \
    >"$work_dir/weston.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 20 test -S "$XDG_RUNTIME_DIR/$wayland_socket" || { cat "$work_dir/weston.log" >&2; fail "weston did not start"; }
}

case_wayland() {
  unset GDK_BACKEND
  start_weston
  # A Wayland session with an X server beside it and no backend chosen: the widget must open its
  # window on the X server (a native Wayland window would never appear there).
  WAYLAND_DISPLAY=$wayland_socket start_widget "2021-04-10 09:05:07"
  echo "ok: on a Wayland session the widget opens its window on the X display"
  end_widget
  # No X display at all: a message and a non-zero exit code.
  local code=0
  WAYLAND_DISPLAY=$wayland_socket timeout 20 env -u DISPLAY "$widget_binary" >"$work_dir/no-x.out" 2>&1 || code=$?
  cat "$work_dir/no-x.out"
  check "without an X display the widget ends with a non-zero exit code" [ "$code" -ne 0 ] && [ "$code" -ne 124 ]
  check "and says on stderr that it could not reach the X display" grep -q "X 显示" "$work_dir/no-x.out"
}

case_display_lost() {
  # A second private X server that the test ends while the widget runs on it.
  local fifo server number code=0
  fifo="$work_dir/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  server=$!
  desktop_pids+=("$server")
  read -r number <"$fifo"
  DISPLAY=:$number start_widget "2021-04-10 09:05:07"
  kill "$server"
  check "the widget ends once its display is gone" wait_for 20 widget_ended
  wait "$widget_pid" || code=$?
  widget_pid=""
  cat "$work_dir/widget.out"
  check "with a non-zero exit code" [ "$code" -ne 0 ]
  check "saying on stderr that the connection to the display was lost" \
    grep -q "运行时出错!.*连接已断开" "$work_dir/widget.out"
}

start_desktop
IFS=, read -r -a cases <<<"$case_names"
for name in "${cases[@]}"; do
  function=case_${name//-/_}
  declare -F "$function" >/dev/null || fail "no such case: $name"
  echo "== $name ($desktop)"
  "$function"
done
