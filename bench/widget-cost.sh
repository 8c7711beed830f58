#!/usr/bin/env bash
# The widget's own cost on a private 800 x 600 Xvfb screen, from a Release build:
#   start-up   milliseconds from the process start to its 340 x 341 window being mapped
#              (one warm-up run, then RUNS runs: each figure, the median and the worst)
#   memory     resident set (VmRSS) 10 s after the start
#   CPU        user + system time of the widget process over the following 60 s (animation
#              playing, timer ticking), as a share of one core
# Usage: bench/widget-cost.sh [build-dir]     (default build/release; RUNS=10, CPU_SECONDS=60)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build/release}
runs=${RUNS:-10}
cpu_seconds=${CPU_SECONDS:-60}

if [[ -z ${WIDGET_COST_ON_XVFB:-} ]]; then
  if [[ $build == build/release ]]; then
    cmake --preset release >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target deskclock widget_map_time
  WIDGET_COST_ON_XVFB=1 exec bash scripts/with-xvfb.sh -s 800x600 bash "$0" "$build"
fi

widget="$build/widget/deskclock"
map_time="$build/bench/widget_map_time"

echo "start-up (ms from exec to the window being mapped):"
"$map_time" "$widget" >/dev/null  # warm-up: font and picture caches of the first start
times=()
for _ in $(seq "$runs"); do
  times+=("$("$map_time" "$widget" | awk '{print $2}')")
done
printf '  runs:   %s\n' "${times[*]}"
printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR] = $1} END {
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "  median: %.1f ms\n  worst:  %.1f ms\n", m, v[NR]}'

"$widget" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 10
kill -0 "$pid" || { echo "the widget ended within 10 s" >&2; exit 1; }
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
awk -v kb="$rss_kb" 'BEGIN {printf "resident memory after 10 s: %.1f MiB (%d kB)\n", kb / 1024, kb}'

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep "$cpu_seconds"
after=$(cpu_ticks)
kill -0 "$pid" || { echo "the widget ended during the CPU measurement" >&2; exit 1; }
awk -v t="$((after - before))" -v hz="$ticks_per_second" -v s="$cpu_seconds" 'BEGIN {
  printf "CPU over %d s: %.2f s, %.2f %% of one core\n", s, t / hz, 100 * t / hz / s}'
