#!/usr/bin/env bash
# End-to-end tests of the built widget on an 800 x 600 screen (a private Xvfb without a window
# manager), at fixed moments under libfaketime.
#
#   widget_e2e.sh CASE WIDGET_BINARY      run one case on the display in $DISPLAY
#
# Cases: placement, outline, labels, ticking, drag, zones, midnight. Each one ends the widget with
# Esc and requires exit code 0.
set -euo pipefail
case_name=$1
widget_binary=$2
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

# Window geometry on an 800 x 600 screen: the 340 x 341 window is centred.
window_x=230
window_y=129
# The client area starts inside the window's thin dialog frame; every unit rectangle below is in
# client coordinates and is sampled with a margin wider than that frame.
frame=${E2E_FRAME:-3}

# Screen point of a client point.
client_point() { echo "$((window_x + frame + $1)) $((window_y + frame + $2))"; }

face_colour=DFE6F0  # FaceColour 0xF0E6DF as RRGGBB
face_picture="$(dirname "${BASH_SOURCE[0]}")/../../widget/assets/face_background.png"
# The 340 x 340 face scaled down to fit the client area (the window less its frame).
face_size=$((340 - 2 * frame))x$((340 - 2 * frame))

# The unit rectangles of the window definition (client coordinates): x y width height.
time_label=(112 100 120 48)
seconds_label=(223 111 48 44)
date_label=(224 160 72 48)
picture_box=(128 152 78 78)
upper_zone=(56 112 56 40)  # lowers the opacity
lower_zone=(56 160 56 40)  # raises it

# crop_unit FILE NAME x y w h: the unit's rectangle from a screenshot.
crop_unit() {
  local file=$1 name=$2
  read -r sx sy < <(client_point "$3" "$4")
  crop "$file" "$sx" "$sy" "$5" "$6" "$name"
}

# drag_from x y dx dy: a left-button drag from client point (x, y) by (dx, dy), in small steps.
drag_from() {
  read -r sx sy < <(client_point "$1" "$2")
  drag_from_screen "$sx" "$sy" "$3" "$4"
}

# drag_from_screen x y dx dy: the same from a screen point.
drag_from_screen() {
  local sx=$1 sy=$2 dx=$3 dy=$4 step
  xdotool mousemove "$sx" "$sy" sleep 0.1 mousedown 1 sleep 0.1
  for step in 1 2 3 4 5; do
    xdotool mousemove "$((sx + dx * step / 5))" "$((sy + dy * step / 5))" sleep 0.05
  done
  xdotool sleep 0.1 mouseup 1 sleep 0.3
}

# click_on x y w h: a left click in the middle of a client rectangle.
click_on() {
  read -r sx sy < <(client_point "$(($1 + $3 / 2))" "$(($2 + $4 / 2))")
  xdotool mousemove "$sx" "$sy" sleep 0.1 click 1 sleep 0.3
}

case $case_name in
placement)
  start_widget "2021-04-10 09:05:07"
  check "the window is 340 x 341" [ "$(window_size "$widget_window")" == 340x341 ]
  check "its outer top-left corner is at (230, 129)" [ "$(window_position)" == "230 129" ]
  end_widget
  ;;

outline)
  start_widget "2021-04-10 09:05:07"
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
  # A press on a cut-away point reaches the screen behind, not the window: the window, which
  # drags from anywhere it is, stays where it is.
  for point in "1 1" "338 339" "170 340"; do
    read -r x y <<<"$point"
    drag_from_screen $((window_x + x)) $((window_y + y)) 30 30
    check "a drag from cut-away point ($x, $y) leaves the window in place" \
      [ "$(window_position)" == "$window_x $window_y" ]
  done
  drag_from_screen $((window_x + 170)) $((window_y + 60)) 30 30
  check "a drag from the face itself moves the window" \
    [ "$(window_position)" == "$((window_x + 30)) $((window_y + 30))" ]
  end_widget
  ;;

labels)
  # A moment whose captions differ from the face's mock-up digits and date block.
  start_widget "2021-04-11 11:11:11"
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
  ;;

ticking)
  start_widget "2021-04-10 09:05:07"
  first=$(screenshot ticking-0)
  seconds_0=$(crop_unit "$first" seconds-0 "${seconds_label[@]}")
  time_0=$(crop_unit "$first" time-0 "${time_label[@]}")
  changed_after=""
  for tenth in $(seq 1 40); do
    sleep 0.1
    shot=$(screenshot "ticking-$tenth")
    if ! same_pixels "$seconds_0" "$(crop_unit "$shot" "seconds-$tenth" "${seconds_label[@]}")"; then
      changed_after=$tenth
      break
    fi
  done
  check "the seconds change within 4 s of the window being completed" [ -n "$changed_after" ]
  echo "the seconds changed after about $changed_after tenths of a second"
  check "the hours and minutes stay at 09:05 meanwhile" \
    same_pixels "$time_0" "$(crop_unit "$shot" time-1 "${time_label[@]}")"
  seconds_1=$(crop_unit "$shot" seconds-1 "${seconds_label[@]}")
  sleep 1.2
  check "the seconds change again a second later" \
    different_pixels "$seconds_1" "$(crop_unit "$(screenshot ticking-next)" seconds-2 "${seconds_label[@]}")"
  end_widget
  ;;

drag)
  start_widget "2021-04-10 09:05:07"
  x=$window_x
  y=$window_y
  for unit in time_label picture_box; do
    declare -n rect=$unit
    drag_from $((rect[0] + rect[2] / 2)) $((rect[1] + rect[3] / 2)) -60 40
    x=$((x - 60))
    y=$((y + 40))
    window_x=$x window_y=$y
    check "a drag on $unit moves the window by (-60, 40) to ($x, $y)" [ "$(window_position)" == "$x $y" ]
    unset -n rect
  done
  end_widget
  ;;

zones)
  start_widget "2021-04-10 09:05:07"
  check "after start-up the window has no opacity set" [ "$(window_opacity)" == none ]
  # The counter starts at 255 and is not limited: up gives 280 (not applied), down gives 255
  # again (applied), down once more gives 230.
  click_on "${lower_zone[@]}"
  check "a first click on the lower zone changes nothing" [ "$(window_opacity)" == none ]
  click_on "${upper_zone[@]}"
  check "then a click on the upper zone applies 255" [ "$(window_opacity)" == 255 ]
  click_on "${upper_zone[@]}"
  check "another click on the upper zone applies 230" [ "$(window_opacity)" == 230 ]
  check "clicks on the zones do not move the window" [ "$(window_position)" == "$window_x $window_y" ]
  end_widget
  ;;

midnight)
  # Started late on Saturday 10 April 2021 (lunar 二月廿九): after midnight the weekday line reads
  # Sunday 04-11 like a widget started on that day, while the lunar names stay those of the
  # starting day, unlike that widget's (二月三十).
  start_widget "2021-04-10 23:59:52"
  before=$(screenshot before-midnight)
  sleep 10
  after=$(screenshot after-midnight)
  end_widget
  start_widget "2021-04-11 00:00:30"
  next_day=$(screenshot next-day)
  end_widget

  x=${date_label[0]} y=${date_label[1]} w=${date_label[2]}
  lunar_before=$(crop_unit "$before" lunar-before "$x" "$y" "$w" 15)
  lunar_after=$(crop_unit "$after" lunar-after "$x" "$y" "$w" 15)
  lunar_next=$(crop_unit "$next_day" lunar-next "$x" "$y" "$w" 15)
  weekday_before=$(crop_unit "$before" weekday-before "$x" $((y + 28)) "$w" 20)
  weekday_after=$(crop_unit "$after" weekday-after "$x" $((y + 28)) "$w" 20)
  weekday_next=$(crop_unit "$next_day" weekday-next "$x" $((y + 28)) "$w" 20)
  check "the lunar names are shown" [ "$(dark_pixels "$lunar_before")" -gt 20 ]
  check "the lunar names stay after midnight" same_pixels "$lunar_before" "$lunar_after"
  check "they are not the next day's names" different_pixels "$lunar_after" "$lunar_next"
  check "the weekday line changes at midnight" different_pixels "$weekday_before" "$weekday_after"
  check "it then reads the next day's weekday and date" same_pixels "$weekday_after" "$weekday_next"
  ;;

*)
  fail "no such case: $case_name"
  ;;
esac
