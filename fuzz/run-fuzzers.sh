#!/usr/bin/env bash
# Builds every fuzz harness with clang and runs them side by side, each for FUZZ_SECONDS (60 by
# default) over a scratch corpus seeded from fuzz/corpus/<harness>/. A crash, a sanitizer report,
# a leak, a time-out or running out of memory in any harness fails the run; the input that did it
# is kept as build/fuzz/artifacts/<harness>-crash-... (run the harness on that file to replay it).
# Harnesses that create windows run on a private Xvfb screen.
# A harness may come with a dictionary, fuzz/<harness>.dict, and with flags of its own, one a line
# in fuzz/<harness>.options (# starts a comment), which come after the common ones and so win.
# FUZZ_FORK=n runs each harness in libFuzzer's fork mode with n jobs; an out-of-memory or a
# time-out in any job still fails the run.
# Usage: run-fuzzers.sh [harness...]   (default: all of them)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${FUZZ_SECONDS:-60}
fork=${FUZZ_FORK:-}
build=${FUZZ_BUILD_DIR:-build/fuzz}
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  mapfile -t harnesses < <(ls fuzz/corpus)
fi

cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target "${harnesses[@]}"

artifacts="$build/artifacts"
scratch="$build/scratch"
mkdir -p "$artifacts"
rm -rf "$scratch"
export NO_AT_BRIDGE=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp"

run_one() {
  local name=$1
  local extra=()
  [[ -f fuzz/$name.dict ]] && extra+=(-dict="fuzz/$name.dict")
  if [[ -f fuzz/$name.options ]]; then
    local line
    while read -r line; do
      line=${line%%#*}
      [[ -n ${line// /} ]] && extra+=($line)
    done <"fuzz/$name.options"
  fi
  if [[ -n $fork ]]; then
    extra+=(-fork="$fork" -ignore_ooms=0 -ignore_timeouts=0 -ignore_crashes=0)
  fi
  mkdir -p "$scratch/$name"
  "$build/$name" "$scratch/$name" "fuzz/corpus/$name" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name-" "${extra[@]}" >"$build/$name.log" 2>&1
}

pids=()
for name in "${harnesses[@]}"; do
  bash scripts/with-xvfb.sh -s 800x600 bash -c "$(declare -f run_one); $(declare -p build scratch artifacts seconds fork); run_one $name" &
  pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
  name=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$build/$name.log" | grep -oE '[0-9]+$' || true)
    # Fork mode prints no final statistics; its last progress line counts the inputs.
    [[ -z $runs ]] && runs=$(grep -oE '^#[0-9]+: cov' "$build/$name.log" | tail -n 1 | grep -oE '[0-9]+' || true)
    echo "fuzz: $name: no failure in ${seconds} s (${runs:-?} inputs)"
  else
    failed=1
    echo "fuzz: $name FAILED; its log follows" >&2
    tail -n 60 "$build/$name.log" >&2
  fi
done
exit "$failed"
