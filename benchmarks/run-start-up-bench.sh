#!/usr/bin/env bash
# Benchmark of the start under Wine: starter.exe against two floors, each a GUI
# program that imports user32 and ends by calling the start module's main:
#   - the bare loader: loads the start module by name and calls its main;
#   - the conforming floor: plain Win32 doing only what the launcher must do
#     before the start module runs (the update guard taken and released, the
#     log folder checked, start.log opened for appending with the five lines
#     of a typical start each written and flushed, "delayup" looked for, the
#     module loaded by name outside the working directory and called).
# Each lies in a program directory of its own with a start module that records
# when its main is reached; each start is timed from just before
# CreateProcess to that moment. The three take turns; their medians, the
# launcher's ratio to each floor and the median of the run-by-run differences
# are printed. The ratio to the conforming floor is what the launcher adds
# beyond its own duties.
#   benchmarks/run-start-up-bench.sh [runs]   (default 60 per program)
set -euo pipefail
usage='usage: benchmarks/run-start-up-bench.sh [runs]'
case $# in
  0) runs=60 ;;
  1)
    case $1 in
      -h | --help) echo "$usage"; exit 0 ;;
      *[!0-9]* | 0*) printf '%s\n' "run-start-up-bench.sh: not a number of runs: $1" "$usage" >&2; exit 2 ;;
      *) runs=$1 ;;
    esac
    ;;
  *) printf '%s\n' "run-start-up-bench.sh: too many arguments: $*" "$usage" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/build.sh"
. "$root/scripts/wine-session.sh"
zel_build >/dev/null
zel_wine_session_start >/dev/null

bin="$root/build/mingw/bench-bin"
work_unix="$WINEPREFIX/drive_c/zel-start-bench"
work='C:\zel-start-bench'
rm -rf "$work_unix"
for side in starter bare floor; do
  mkdir -p "$work_unix/$side"
  cp "$bin/bench_start_module.dll" "$work_unix/$side/velotra.dll"
done
cp "$root/build/mingw/program/starter.exe" "$work_unix/starter/"
cp "$bin/bench_bare_loader.exe" "$work_unix/bare/"
cp "$bin/bench_conforming_floor.exe" "$work_unix/floor/"

read -r n launcher bare floor bare_ratio bare_difference floor_ratio floor_difference < <(
  wine "$bin/bench_start_timer.exe" "$runs" "$work\\starter\\starter.exe" \
    "$work\\bare\\bench_bare_loader.exe" "$work\\floor\\bench_conforming_floor.exe" | tr -d '\r')
printf '\n%5s %14s %18s %23s\n' runs 'starter [ms]' 'bare loader [ms]' 'conforming floor [ms]'
awk -v n="$n" -v l="$launcher" -v b="$bare" -v f="$floor" 'BEGIN {
  printf "%5d %14.2f %18.2f %23.2f\n", n, l, b, f }'
printf '\n%-28s %7s %26s\n' 'starter against' ratio 'run-by-run overhead [ms]'
awk -v r="$bare_ratio" -v d="$bare_difference" 'BEGIN { printf "%-28s %7.2f %26.2f\n", "the bare loader", r, d }'
awk -v r="$floor_ratio" -v d="$floor_difference" 'BEGIN { printf "%-28s %7.2f %26.2f\n", "the conforming floor", r, d }'
rm -rf "$work_unix"
