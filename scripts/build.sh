#!/usr/bin/env bash
# Installs the dependencies (scripts/install-deps.sh) and builds into
# build/mingw with the mingw preset.
#   scripts/build.sh          everything: the shipped binaries, the demo's
#                             pieces, the tests and the benchmarks
#   scripts/build.sh --demo   only what the demo runs: starter.exe,
#                             ZelWebRenderer.dll, velotra.dll and the stand-in
#                             libcef.dll
# The run scripts source this file and call zel_build themselves.

# zel_build [all|demo]
zel_build() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local targets=()
  case ${1:-all} in
    all) ;;
    demo) targets=(--target demo) ;;
    *) printf 'zel_build: unknown build "%s" (all or demo)\n' "$1" >&2; return 2 ;;
  esac
  bash "$root/scripts/install-deps.sh"
  local cache=${ZEL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zel-starter}
  set -a; . "$cache/deps.env"; set +a
  printf '[build] configuring and building %s in %s/build/mingw\n' "${1:-all}" "$root"
  (cd "$root" && cmake --preset mingw >/dev/null &&
    cmake --build --preset mingw -j"$(nproc)" "${targets[@]}")
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  usage='usage: scripts/build.sh [--demo]'
  case "$*" in
    '') zel_build all ;;
    --demo) zel_build demo ;;
    -h | --help) echo "$usage" ;;
    *) printf '%s\n' "build.sh: unknown argument(s): $*" "$usage" >&2; exit 2 ;;
  esac
fi
