#!/usr/bin/env bash
# Benchmark of stage-update under Wine: staging a tree (10,000 files of 4 KiB
# in 100 folders by default) against a bare CopyFileW loop copying the same
# tree, in turns in one process; prints the medians and their ratio.
#   benchmarks/run-stage-update-bench.sh [files] [folders] [bytes per file] [runs]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/build.sh"
. "$root/scripts/wine-session.sh"
zel_build >/dev/null
ZEL_NO_XVFB=${ZEL_NO_XVFB:-1} zel_wine_session_start >/dev/null
wine "$root/build/mingw/bench-bin/bench_stage_update.exe" 'C:\zel-bench-stage' "$@" | tr -d '\r'
