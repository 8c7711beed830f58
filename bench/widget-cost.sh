#!/usr/bin/env bash
# The widget's cost next to its peers (bench/peers/), all on one private 1400 x 800 Xvfb screen in
# one run, side by side so that none covers another, from a Release build, so that every figure has a peer's figure of the same moment:
#   widget     the desk clock (it centres itself on the screen)
#   (a) frame  a minimal wx frame with a label and a 1 s timer
#   (b) ctrl   the same frame with a wxAnimationCtrl playing the widget's GIF scaled to 78 x 78
#   (c) xlib   plain Xlib: the same 71 frames of 78 x 78 as server-side pixmaps, XCopyArea at the
#              GIF's own delays
# Figures:
#   start-up   ms from exec to the 340 x 341 window being mapped: one warm-up run each, then RUNS
#              rounds that start each program once in turn; median and worst of each
#   memory     anonymous memory (smaps_rollup) 10 s after the start, all four running at once
#   CPU        user + system time of each client process over the following CPU_SECONDS (animation
#              playing, timer ticking), all four running at once, as a share of one core
#   frames     frames a second shown in the animation's area over the same time, as the X server
#              saw them, and the GIF's own rate
#   tick       one clock tick from the timer's event to the labels' pixels, CPU time
#              (update_clock_bench)
# Usage: bench/widget-cost.sh [build-dir]     (default build/release; RUNS=10, CPU_SECONDS=60)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build/release}
runs=${RUNS:-10}
cpu_seconds=${CPU_SECONDS:-60}
gif="$build/bench/peers/animation_78x78.gif"

if [[ -z ${WIDGET_COST_ON_XVFB:-} ]]; then
  if [[ $build == build/release ]]; then
    cmake --preset release >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target deskclock widget_map_time frame_rate update_clock_bench \
    bare_frame_peer animation_ctrl_peer xlib_animation_peer
  source=widget/assets/astronaut_animation.gif
  if [[ ! -s $gif || $source -nt $gif ]]; then
    # Each frame composed, put on the face colour and scaled to the picture box's size.
    convert "$source" -coalesce -background '#DFE6F0' -alpha remove -alpha off -resize '78x78!' "$gif"
  fi
  WIDGET_COST_ON_XVFB=1 exec bash scripts/with-xvfb.sh -s 1400x800 bash "$0" "$build"
fi

names=(widget "(a) frame" "(b) ctrl" "(c) xlib")
commands=(
  "$build/widget/deskclock"
  "$build/bench/peers/bare_frame_peer --at 0,0"
  "$build/bench/peers/animation_ctrl_peer --at 0,420 $gif"
  "$build/bench/peers/xlib_animation_peer --at 1000,0 $gif"
)
map_time="$build/bench/widget_map_time"

median_and_worst() {
  sort -n | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.1f %.1f\n", m, v[NR]}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

echo "machine: $(uname -m), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), load $(cut -d' ' -f1-3 /proc/loadavg)"

echo "start-up (ms from exec to the window being mapped; $runs rounds):"
declare -a startups
for i in "${!commands[@]}"; do
  # shellcheck disable=SC2086  # a command with its argument
  "$map_time" ${commands[$i]} >/dev/null  # warm-up: font and picture caches of the first start
  startups[i]=""
done
for _ in $(seq "$runs"); do
  for i in "${!commands[@]}"; do
    # shellcheck disable=SC2086
    startups[i]+="$("$map_time" ${commands[$i]} | awk '{print $2}') "
  done
done
declare -a startup_median
for i in "${!commands[@]}"; do
  read -r median worst < <(printf '%s\n' ${startups[i]} | median_and_worst)
  startup_median[i]=$median
  printf '  %-10s median %6.1f  worst %6.1f   runs: %s\n' "${names[i]}" "$median" "$worst" "${startups[i]}"
done
echo "  ratio widget / (a): $(ratio "${startup_median[0]}" "${startup_median[1]}")"

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
for i in "${!commands[@]}"; do
  # shellcheck disable=SC2086
  ${commands[$i]} >/dev/null 2>&1 &
  pids[i]=$!
done
sleep 10
echo "anonymous memory after 10 s (smaps_rollup):"
declare -a anon_kb
for i in "${!commands[@]}"; do
  kill -0 "${pids[i]}" || { echo "${names[i]} ended within 10 s" >&2; exit 1; }
  anon_kb[i]=$(awk '/^Anonymous:/ {print $2}' "/proc/${pids[i]}/smaps_rollup")
  awk -v n="${names[i]}" -v kb="${anon_kb[i]}" 'BEGIN {printf "  %-10s %6.1f MiB (%d kB)\n", n, kb / 1024, kb}'
done
awk -v w="${anon_kb[0]}" -v a="${anon_kb[1]}" 'BEGIN {
  printf "  widget above (a): %.1f MiB; ratio widget / (a): %.2f\n", (w - a) / 1024, w / a}'

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
declare -a before after
rates=$(mktemp -d)
for i in 0 2 3; do
  "$build/bench/frame_rate" --pid "${pids[i]}" --seconds "$cpu_seconds" >"$rates/$i" &
done
for i in "${!commands[@]}"; do before[i]=$(cpu_ticks "${pids[i]}"); done
sleep "$cpu_seconds"
for i in "${!commands[@]}"; do after[i]=$(cpu_ticks "${pids[i]}"); done
wait_for_rates() { for _ in $(seq 50); do [[ -s $rates/0 && -s $rates/2 && -s $rates/3 ]] && return; sleep 0.2; done; }
wait_for_rates
echo "CPU over $cpu_seconds s (client process, animation playing, timer ticking):"
declare -a cpu
for i in "${!commands[@]}"; do
  kill -0 "${pids[i]}" || { echo "${names[i]} ended during the CPU measurement" >&2; exit 1; }
  cpu[i]=$(awk -v t="$((after[i] - before[i]))" -v hz="$hz" -v s="$cpu_seconds" 'BEGIN {printf "%.3f", 100 * t / hz / s}')
  printf '  %-10s %6.2f %% of one core\n' "${names[i]}" "${cpu[i]}"
done
echo "  ratio widget / (c): $(ratio "${cpu[0]}" "${cpu[3]}"); widget / (b): $(ratio "${cpu[0]}" "${cpu[2]}")"

own_rate=$(identify -format '%T\n' "$gif" | awk '{s += $1; n++} END {printf "%.1f", n * 100 / s}')
echo "frames a second in the animation's area (the GIF's own rate: $own_rate):"
for i in 0 2 3; do
  printf '  %-10s %s\n' "${names[i]}" "$(awk '{print $2}' "$rates/$i")"
done
rm -r "$rates"

for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
pids=()
echo "one clock tick with its repaint (update_clock_bench):"
"$build/bench/update_clock_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=console 2>/dev/null | awk '/_median/ {print "  " $0}'
