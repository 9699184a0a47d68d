#!/usr/bin/env bash
# Builds everything and runs the tests under Wine (unit and end-to-end).
#   scripts/run-tests.sh [ctest arguments...]
# e.g. scripts/run-tests.sh -R starter_e2e --output-on-failure
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage='usage: scripts/run-tests.sh [ctest arguments...]'

# ctest runs every test on an argument it does not know; refuse one here,
# before the build, against the options ctest --help lists.
known=$(ctest --help | grep '^ \+-' | sed 's/ \+= .*//; s/=.*//' |
  grep -oE '(^|[ ,])-{1,2}[A-Za-z][A-Za-z0-9.-]*' | tr -d ' ,')
for argument in "$@"; do
  case $argument in
    -h | --help) echo "$usage"; exit 0 ;;
    -*)
      option=${argument%%=*}
      grep -qxF -- "$option" <<<"$known" && continue
      # A short option with its number attached, such as -j2.
      [[ $option =~ ^(-[A-Za-z]+)[0-9]+$ ]] && grep -qxF -- "${BASH_REMATCH[1]}" <<<"$known" && continue
      printf '%s\n' "run-tests.sh: unknown ctest option: $argument" "$usage" >&2
      exit 2
      ;;
  esac
done

. "$root/scripts/build.sh"
. "$root/scripts/wine-session.sh"
zel_build all
zel_wine_session_start
# The prefix's system processes (services, the desktop's explorer.exe) start
# with the first Wine program that needs them and inherit its output; CTest
# waits for every process holding a test's output, and they live until no
# Wine program is left, which with tests running side by side may be long
# after that test ended. So they start here, with no output, and a Wine
# program that waits on a pipe (in the prefix, removed with it) keeps them
# for the session.
mkfifo "$WINEPREFIX/keep-alive"
wine cmd.exe <>"$WINEPREFIX/keep-alive" >/dev/null 2>&1 &
wine rundll32.exe user32.dll,GetDesktopWindow >/dev/null 2>&1 || true
printf '[test] running ctest\n'
cd "$root/build/mingw"
# Two tests at a time, one a core: most of a test's time is Wine waiting on
# its child processes. They share the Wine prefix, so a test that changes
# state of the whole prefix keeps the change out of the other tests' way
# (tests/CMakeLists.txt).
ctest --output-on-failure --timeout 600 -j2 "$@"
