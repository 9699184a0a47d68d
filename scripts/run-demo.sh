#!/usr/bin/env bash
# Builds what the demo runs, lays out a demo program directory and starts it
# under Wine the way a user would, then shows what happened:
#   starter.exe -> velotra.dll (the sample application, playing the browser
#   process) -> starter.exe --type=renderer -> ZelWebRenderer.dll -> the page's
#   cpp.JS_COMMUNICATION calls -> back in velotra's report.
# The CEF runtime beside them is the stand-in from test-bin (the real libcef
# cannot be installed here). Exits 1 with the reason when the demo did not work.
#   scripts/run-demo.sh [--with-update]
# --with-update stages samples/staged_update/delayup in the program directory
# first, so the start applies it (with a backup, removed afterwards).
set -euo pipefail
usage='usage: scripts/run-demo.sh [--with-update]'
with_update=0
case "$*" in
  '') ;;
  --with-update) with_update=1 ;;
  -h | --help) echo "$usage"; exit 0 ;;
  *) printf '%s\n' "run-demo.sh: unknown argument(s): $*" "$usage" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/build.sh"
. "$root/scripts/wine-session.sh"
zel_build demo

build=$root/build/mingw
demo=$build/demo
printf '[demo] program directory %s\n' "$demo"
rm -rf "$demo"
mkdir -p "$demo"
cp "$build"/program/* "$demo"/
cp -r "$build"/demo-bin/* "$demo"/
cp "$build"/test-bin/libcef.dll "$demo"/
if [ "$with_update" = 1 ]; then
  printf '[demo] staging an update in %s/delayup\n' "$demo"
  cp -r "$root/samples/staged_update/delayup" "$demo"/
fi

zel_wine_session_start
printf '[demo] wine starter.exe\n'
# Nobody answers a message box here: a start that shows one would wait forever.
limit=120
set +e
timeout "$limit" wine "$demo/starter.exe"
code=$?
set -e
printf '[demo] starter.exe exited with %s\n' "$code"
printf '\n--- velotra-output.txt (what the start module saw) ---\n'
cat "$demo/velotra-output.txt" 2>/dev/null || echo "(none)"
printf '\n--- log/start.log ---\n'
tr -d '\r' <"$demo/log/start.log" 2>/dev/null || echo "(none)"
printf '\n--- program directory afterwards ---\n'
(cd "$demo" && find . -mindepth 1 -not -path './log/*' | sort)

failed() {
  printf '\n[demo] FAILED: %s\n' "$*" >&2
  exit 1
}
printf '\n'
[ "$code" != 124 ] ||
  failed "starter.exe did not end within ${limit} s; a message box may be waiting (see log/start.log)"
[ -f "$demo/velotra-output.txt" ] ||
  failed "the start module velotra.dll never ran; starter.exe exited with $code (see log/start.log)"
messages=$(sed -n 's/^velotra: \([0-9]*\) message(s) from the page$/\1/p' "$demo/velotra-output.txt")
[ "${messages:-0}" -gt 0 ] ||
  failed "no message from the page reached velotra (see its report above)"
[ "$code" = 0 ] || failed "starter.exe exited with $code"
if [ "$with_update" = 1 ]; then
  [ ! -e "$demo/delayup" ] && [ -f "$demo/release-notes.txt" ] ||
    failed "the staged update was not applied (see log/start.log)"
fi
printf '[demo] OK: velotra got %s message(s) from the page\n' "$messages"
