#!/usr/bin/env bash
# The widget for SECONDS (60 by default) under valgrind's memcheck on a private 800 x 600 Xvfb,
# then closed with Esc the way a user closes it. Fails when memcheck reports a definite leak whose
# allocation passes through our own code (a frame in platform/, lunar/, abi/, runtime/ or widget/);
# leaks wholly inside the system's libraries are counted and listed, not failed on.
# Usage: bench/widget-memcheck.sh [build-dir]     (default build/debug; the log stays in it)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build/debug}
seconds=${SECONDS_RUN:-60}
log="$build/widget-memcheck.log"

if [[ -z ${WIDGET_MEMCHECK_ON_XVFB:-} ]]; then
  if [[ $build == build/debug ]]; then
    cmake --preset debug >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  fi
  cmake --build "$build" --target deskclock
  WIDGET_MEMCHECK_ON_XVFB=1 exec bash scripts/with-xvfb.sh -s 800x600 bash "$0" "$build"
fi

valgrind --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --num-callers=40 --log-file="$log" "$build/widget/deskclock" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
[[ -n $window ]] || { echo "memcheck: the widget opened no window under valgrind" >&2; exit 1; }
sleep "$seconds"
xdotool key --window "$window" Escape
status=0
wait "$pid" || status=$?
trap - EXIT
echo "memcheck: the widget ran ${seconds} s and exited with $status after Esc"

# One loss record per paragraph; ours when a frame of the record names a source file of ours.
python3 - "$log" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
records = re.split(r'\n==\d+== \n', text)
ours, theirs = [], []
for record in records:
    if 'definitely lost in loss record' not in record:
        continue
    lines = [re.sub(r'^==\d+== ', '', l) for l in record.splitlines()]
    mine = [l for l in lines if re.search(r'\((?:[\w/.]*/)?(?:platform|lunar|abi|runtime|widget)/[\w/]+\.(?:cpp|h):\d+\)', l)]
    (ours if mine else theirs).append('\n'.join(lines))
summary = re.findall(r'definitely lost: .*', text)
print('memcheck:', summary[-1] if summary else 'no leak summary found')
print(f'memcheck: {len(ours)} definite leak records through our code, '
      f'{len(theirs)} inside the system libraries only')
for record in ours:
    print(record, '\n')
errors = re.findall(r'ERROR SUMMARY: (\d+) errors', text)
print('memcheck: error summary:', errors[-1] if errors else '?')
sys.exit(1 if ours or not summary else 0)
PY
