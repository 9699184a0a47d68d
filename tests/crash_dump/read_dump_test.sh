#!/usr/bin/env bash
# Crash dumps of the real starter.exe, read back with scripts/read-dump.sh:
# each names the crashing function and line of the fixture, and the
# launcher's own function and line below it; a binary or debug file that does
# not belong to the dump is refused.
#   read_dump_test.sh BUILD_DIR SOURCE_DIR OBJCOPY
# Runs starter.exe through wine in the Wine prefix of the test run.
set -uo pipefail
build=$1
source=$2
objcopy=$3
read_dump=$source/scripts/read-dump.sh
export ZEL_BUILD_SYMBOLS=$build/symbols

failures=0
work=$(mktemp -d /tmp/zel-read-dump-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The symbol folders are read once for all the dumps of this run.
export ZEL_SYMBOL_INDEX=$work/symbol-index.json

fail() {
  printf 'FAILED: %s\n' "$*"
  failures=$((failures + 1))
}

# A program directory of its own: starter.exe and the named files, each
# given as SOURCE or SOURCE:NAME-IN-THE-DIRECTORY.
program_dir() {
  local dir
  dir=$(mktemp -d "$work/app.XXXXXX")
  cp "$build/program/starter.exe" "$dir/"
  local entry
  for entry in "$@"; do
    cp "${entry%%:*}" "$dir/$(basename "${entry#*:}")"
  done
  printf '%s\n' "$dir"
}

# Runs starter.exe in DIR with ZEL_CRASH=KIND and the arguments; sets dump.
crash() {
  local dir=$1 kind=$2
  shift 2
  dump=
  # Bounded: a dump writer that faults may write dump after dump.
  (cd "$dir" && ZEL_CRASH=$kind timeout 120 wine "$dir/starter.exe" "$@" >/dev/null 2>&1)
  local dumps=("$dir"/dmp/*.dmp)
  if [ "${#dumps[@]}" != 1 ] || [ ! -f "${dumps[0]}" ]; then
    fail "$kind: expected one dump in $dir/dmp, found: $(ls "$dir/dmp" 2>&1 | tr '\n' ' ')"
    return 1
  fi
  dump=${dumps[0]}
}

# The frames of MODULE in the read-out, one a line, as "function  file:line".
frames_of() {
  grep -E "^  #[0-9]+ +${2//./\\.}\+0x[0-9a-f]+( |$)" <<<"$1" | sed -E 's/^  #[0-9]+ +[^ ]+ *//'
}

# The first frame of MODULE in the read-out, or its first that names one of
# NAMES.
frame_of() {
  local output=$1 module=$2
  shift 2
  local frame
  while IFS= read -r frame; do
    if [ $# = 0 ] || in_list "${frame%%  *}" "$@"; then
      printf '%s\n' "$frame"
      return
    fi
  done < <(frames_of "$output" "$module")
}

in_list() {
  local item=$1 candidate
  shift
  for candidate in "$@"; do
    [ "$item" = "$candidate" ] && return 0
  done
  return 1
}

# Checks that FRAME ("function  file:line") names one of NAMES at a line of
# FILE (below the source tree) whose text contains TEXT.
check_frame() {
  local what=$1 frame=$2 file=$3 text=$4
  shift 4
  if [ -z "$frame" ]; then
    fail "$what: no frame with a function"
    return
  fi
  local name=${frame%%  *} place=${frame##*  }
  in_list "$name" "$@" || fail "$what: the frame names '$name', expected one of: $*"
  if [ "${place%:*}" != "$source/$file" ]; then
    fail "$what: the frame is at '$place', expected a line of $source/$file"
    return
  fi
  local line
  line=$(sed -n "${place##*:}p" "$source/$file")
  [[ $line == *"$text"* ]] || fail "$what: the frame is at $place: '$line', expected the line with '$text'"
}

# The launcher's frame below the crash: its first frame is a call that hands
# over the process's arguments (the call of the loaded library's main), in a
# function of main.cpp.
expect_launcher_frame() {
  local frame name
  frame=$(frame_of "$2" starter.exe)
  name=${frame%%  *}
  name=${name%%(*}
  if [ -z "$name" ] || ! grep -qF "$name(" "$source/apps/starter/main.cpp"; then
    fail "$1: launcher: '$frame' does not name a function of apps/starter/main.cpp"
    return
  fi
  check_frame "$1: launcher" "$frame" apps/starter/main.cpp '(argc, argv)' "${frame%%  *}"
}

# Reads a dump with read-dump.sh; sets output and status, and shows the output.
read_dump() {
  output=$("$read_dump" "$@" 2>&1)
  status=$?
  printf '%s\n' "$output"
}

fixture=$build/test-bin/crash_module_fixture.dll
fixture_source=tests/crash_dump/crash_module_fixture.cpp

# --- Each crash, read with the build's own symbols ---------------------------
# kind | function at the crash site | marker on its line | the fixture's next function | marker on its line
cases=(
  "access_violation|(anonymous namespace)::writeThroughNull()|crash site: write through null|main|writeThroughNull();"
  "stack_overflow|(anonymous namespace)::recurse(volatile int)|crash site: stack overflow|main|return recurse(0);"
  "worker_thread|(anonymous namespace)::writeThroughNull()|crash site: write through null|(anonymous namespace)::crashingWorker(void *)|writeThroughNull();"
)
for row in "${cases[@]}"; do
  IFS='|' read -r kind function marker caller caller_marker <<<"$row"
  dir=$(program_dir "$fixture:velotra.dll")
  crash "$dir" "$kind" || continue
  read_dump "$dump"
  [ "$status" = 0 ] || fail "$kind: read-dump exited with $status"
  check_frame "$kind: crash site" "$(grep -E '^  #0 ' <<<"$output" | sed -E 's/^  #0 +velotra\.dll\+0x[0-9a-f]+ *//')" \
    "$fixture_source" "$marker" "$function"
  check_frame "$kind: caller" "$(frame_of "$output" velotra.dll "$caller")" "$fixture_source" "$caller_marker" \
    "$caller"
  if [ "$kind" = worker_thread ]; then
    # The worker's stack: the launcher's main thread is not on it.
    [ -z "$(frame_of "$output" starter.exe)" ] || fail "$kind: the main thread's stack was printed"
  else
    expect_launcher_frame "$kind" "$output"
  fi
done

# A crash in the renderer sub-process, through the stand-in runtime.
dir=$(program_dir "$build/program/ZelWebRenderer.dll" "$build/test-bin/libcef.dll")
if crash "$dir" none --type=renderer --stand-in-crash; then
  read_dump "$dump"
  [ "$status" = 0 ] || fail "renderer: read-dump exited with $status"
  check_frame "renderer: crash site" "$(grep -E '^  #0 ' <<<"$output" | sed -E 's/^  #0 +libcef\.dll\+0x[0-9a-f]+ *//')" \
    cef_stand_in_runtime/renderer_crash.cpp 'crash site: renderer' crashRenderer
  check_frame "renderer: renderer library" "$(frame_of "$output" ZelWebRenderer.dll main)" \
    apps/web_renderer/renderer_main.cpp 'CefExecuteProcess(' main
  expect_launcher_frame renderer "$output"
fi

# --- Symbols that do not belong to the dump ----------------------------------
# A binary that is not the build's: the same code with another heap reserve
# in its header, so its checksum differs, as a rebuild's would.
rebuilt() {
  "$objcopy" --heap 0x200000 "$1" "$2" || fail "objcopy could not make another $2"
}

# starter.exe of another build than the symbols: refused, read as module +
# offset; the fixture's frames still resolve.
rebuilt "$build/program/starter.exe" "$work/starter.exe"
dir=$(program_dir "$fixture:velotra.dll" "$work/starter.exe")
if crash "$dir" access_violation; then
  read_dump "$dump"
  [ "$status" = 3 ] || fail "other starter.exe: read-dump exited with $status, expected 3 (refused)"
  grep -q "^refused: $build/symbols/program/starter.exe is not the starter.exe that crashed" <<<"$output" ||
    fail "other starter.exe: no refusal of the build's starter.exe"
  # Its frames, if the walk gets there without its unwind tables, read as
  # module + offset.
  frame=$(frame_of "$output" starter.exe)
  [ -z "$frame" ] || fail "other starter.exe: its frame was read with the build's symbols: $frame"
  check_frame "other starter.exe: crash site" "$(frame_of "$output" velotra.dll)" "$fixture_source" \
    'crash site: write through null' '(anonymous namespace)::writeThroughNull()'
fi

# The application's own module with its symbols in a further folder: found
# there with the right debug file; with another module's debug file under the
# linked name, that file is refused.
rebuilt "$fixture" "$work/velotra.dll"
dir=$(program_dir "$work/velotra.dll")
if crash "$dir" access_violation; then
  # debug file | expected exit status
  for row in "$build/symbols/test-bin/crash_module_fixture.dll.debug|0" \
             "$build/symbols/test-bin/start_module_fixture.dll.debug|3"; do
    IFS='|' read -r debug expected <<<"$row"
    symbols=$(mktemp -d "$work/symbols.XXXXXX")
    cp "$work/velotra.dll" "$symbols/"
    cp "$debug" "$symbols/crash_module_fixture.dll.debug"
    what="own folder with $(basename "$debug")"
    read_dump "$dump" "$symbols"
    [ "$status" = "$expected" ] || fail "$what: read-dump exited with $status, expected $expected"
    if [ "$expected" = 0 ]; then
      check_frame "$what: crash site" "$(frame_of "$output" velotra.dll)" "$fixture_source" \
        'crash site: write through null' '(anonymous namespace)::writeThroughNull()'
      expect_launcher_frame "$what" "$output"
    else
      grep -q "^refused: $symbols/crash_module_fixture.dll.debug does not belong to $symbols/velotra.dll" \
        <<<"$output" || fail "$what: no refusal of the debug file"
      grep -qE '^  #0 +velotra\.dll\+0x[0-9a-f]+$' <<<"$output" ||
        fail "$what: frame #0 was not read as module + offset"
    fi
  done
fi

if [ "$failures" != 0 ]; then
  printf '%d check(s) failed\n' "$failures"
  exit 1
fi
printf 'all crash dumps read back\n'
