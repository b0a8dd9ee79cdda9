#!/usr/bin/env bash
# How long `play` takes from its launch to the first menu frame on screen, and to its exit,
# over several runs: bench/time_start.sh [RUNS] [GAME]. Needs a display (or run it under
# xvfb-run -a -s "-screen 0 1920x1080x24"); the window is 1920x1080. With each run's first
# frame the game says when each wait of its start ended; the medians of those are printed too.
set -euo pipefail
runs=${1:-9}
game=${2:-build/release/lanebattle}
shown=() whole=() stages=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  line=$(LB_START_MARK=$start "$game" play --frames 1 --window 1920x1080 2>&1 >/dev/null |
         grep -m1 '^lanebattle: first frame shown' || true)
  end=$(date +%s.%N)
  [[ -n $line ]] || { echo "time_start: no first frame reported (is there a display?)" >&2; exit 1; }
  shown+=("$(sed -n 's/^lanebattle: first frame shown \([0-9.]*\) s.*/\1/p' <<<"$line")")
  stages+=("$(sed -n 's/.*(\(.*\))$/\1/p' <<<"$line")")
  whole+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m}'; }
echo "first frame shown (s): ${shown[*]}  median $(median "${shown[@]}")"
echo "whole process (s):     ${whole[*]}  median $(median "${whole[@]}")"
if [[ -n ${stages[0]} ]]; then
  line="medians of the waits' ends (s):"
  for name in $(tr ',' '\n' <<<"${stages[0]}" | awk '{print $1}'); do
    values=()
    for s in "${stages[@]}"; do values+=("$(tr ',' '\n' <<<"$s" | awk -v n="$name" '$1 == n {print $2}')"); done
    line+=" $name $(median "${values[@]}")"
  done
  echo "$line"
fi
