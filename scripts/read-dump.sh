#!/usr/bin/env bash
# Prints a crash dump's exception and the crashing thread's stack, with
# module, function, file and line for every frame that has symbols:
#   scripts/read-dump.sh DUMP [SYMBOL-FOLDER...]
# The build's own symbols (build/mingw/symbols, or ZEL_BUILD_SYMBOLS) are
# always searched, last; further
# folders hold the application's binaries and symbols, such as its start
# module's. The dump may come from another machine. Exit status 3: some
# binary or debug file did not belong to the dump and was refused.
# ZEL_SYMBOL_INDEX may name a file in which what was read of the symbol
# folders is kept for the next call, for reading many dumps in a row.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -lt 1 ]; then
  printf 'usage: %s DUMP [SYMBOL-FOLDER...]\n' "$0" >&2
  exit 2
fi
exec python3 "$root/scripts/read_dump.py" \
  --build-symbols "${ZEL_BUILD_SYMBOLS:-$root/build/mingw/symbols}" "$@"
