#!/usr/bin/env bash
# Takes pictures of the message boxes starter.exe shows a user (for the
# README), from the real binaries under Wine and Xvfb, and saves them as PNGs
# cropped to the box:
#   update-guard-held.png           an updater holds the update guard
#   startup-log-busy.png            the start-up log cannot be set up
#   start-module-not-loaded.png     the start module cannot be loaded
#   start-module-without-main.png   the start module has no "main"
# Each box is answered with Enter afterwards and starter.exe's exit code is
# checked, so a picture is only kept when the start went the way it shows.
#
# The boxes run under the Chinese locale (ANSI code page 936), so the GBK texts
# read right, in a Wine virtual desktop, which draws the window captions that
# plain Xvfb without a window manager leaves out, at 144 dpi (150 % scaling),
# where Debian's WenQuanYi Zen Hei draws the Chinese texts smoothly. The boxes
# show inactive captions: without a window manager Wine never hands them the
# foreground.
#
# Installs what it needs (scripts/install-deps.sh, then ImageMagick, xdotool
# and the fonts), builds only starter.exe and the two fixtures it needs, and
# uses a Wine prefix and an Xvfb display of its own, removed at the end.
set -euo pipefail

usage() {
  echo "usage: bash scripts/take-box-pictures.sh [--out DIR]   (default DIR: docs/images)"
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/docs/images
while [ $# -gt 0 ]; do
  case $1 in
    --out)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      out=$2
      shift 2
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    *)
      echo "unknown argument: $1" >&2
      usage >&2
      exit 2
      ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

say() { printf '[pictures] %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

bash "$root/scripts/install-deps.sh"

# fonts-wine brings Marlett, which draws the caption's close button.
picture_packages=(imagemagick xdotool x11-utils fonts-wqy-zenhei fonts-wine)
missing=()
for p in "${picture_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's own ImageMagick, never another convert earlier on the PATH.
convert=/usr/bin/convert
import=/usr/bin/import

cache=${ZEL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zel-starter}
set -a
. "$cache/deps.env"
set +a
build=$root/build/mingw
say "building starter.exe and the fixtures in $build"
(cd "$root" && cmake --preset mingw >/dev/null &&
  cmake --build --preset mingw -j"$(nproc)" --target starter no_main_fixture guard_holder >/dev/null)

export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
. "$root/scripts/wine-session.sh"
zel_wine_session_start

# Every program of this prefix runs in one virtual desktop.
settings=$WINEPREFIX/drive_c/box-pictures.reg
cat >"$settings" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="boxes"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"boxes"="640x480"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000090

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]
"LogPixels"=dword:00000090
EOF
wine regedit "$settings" >/dev/null 2>&1
# Wine finds the fonts it ships only in the prefix's Fonts folder.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
shots=$(mktemp -d "$WINEPREFIX/drive_c/shots.XXXXXX")

# A fresh program directory C:\<name>\ holding starter.exe.
programDir() {
  local dir=$WINEPREFIX/drive_c/$1
  mkdir -p "$dir"
  cp "$build/program/starter.exe" "$dir/"
  printf '%s' "$dir"
}

# The X window of starter.exe's box: "<id> <caption> <geometry>", or nothing.
boxWindow() {
  xwininfo -root -tree 2>/dev/null |
    grep '("starter.exe" "starter.exe")' | grep -v '"Default IME"' |
    sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": (.*)  *\([0-9]*x[0-9]*+[0-9]*+[0-9]*\) .*/\1 \2 \3/p' |
    head -n 1 || true
}

# shoot <picture name> <expected caption> <expected exit code> <starter.exe and arguments, Windows form>
# Starts starter.exe, waits for its box, saves the box's picture, answers the
# box with Enter and checks the exit code.
shoot() {
  local name=$1 caption=$2 expected=$3
  shift 3
  say "$name: wine $*"
  wine "$@" &
  local pid=$! box=
  for _ in $(seq 300); do
    box=$(boxWindow)
    [ -n "$box" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    say "$name: starter.exe showed no box"
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    return 1
  fi
  # The box is mapped before it has its final size and is drawn after: wait
  # until two shots agree on the window and on what is in it.
  local shown geometry previous= current= i
  for i in $(seq 50); do
    sleep 0.2
    box=$(boxWindow)
    [ -n "$box" ] || break
    read -r _ shown geometry <<<"$box"
    "$import" -window root "$shots/$name-$i.png"
    "$convert" "$shots/$name-$i.png" -crop "$geometry" +repage "$shots/$name-box-$i.png"
    current="$geometry $(md5sum <"$shots/$name-box-$i.png")"
    [ "$current" = "$previous" ] && break
    previous=$current
  done
  if [ "$current" != "$previous" ]; then
    say "$name: the box did not settle"
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    return 1
  fi
  "$convert" "$shots/$name-box-$i.png" -strip "$shots/$name.png"
  # Enter answers the box the way a user would.
  local x y
  x=${geometry#*+}; y=${x#*+}; x=${x%%+*}
  xdotool mousemove "$((x + 10))" "$((y + 40))" key Return
  local code=0
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    say "$name: starter.exe did not end after its box was answered"
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    return 1
  fi
  wait "$pid" || code=$?
  if [ "$shown" != "$caption" ] || [ "$code" != "$expected" ]; then
    say "$name: caption '$shown', exit code $code; expected '$caption', exit code $expected"
    return 1
  fi
  cp "$shots/$name.png" "$out/$name.png"
  say "$name: $out/$name.png (${geometry%%+*}, caption '$shown', exit code $code)"
}

# Wine passes the exit code's low byte: -1 arrives as 255. MessageBoxA without
# a caption gets Windows' default one, "错误" under code page 936.
failed=0

# An updater holds the guard, whose name is the MD5 of the lowered argv[0]
# with "\" turned into "_" and "_update" appended.
programDir update >/dev/null
guard=$(printf '%s' 'c:_update_starter.exe_update' | md5sum | cut -c1-32)
wine "$build/test-bin/guard_holder.exe" "$guard" no-ready-event hold 60000 &
holder=$!
sleep 3
if ! kill -0 "$holder" 2>/dev/null; then
  say "guard_holder did not keep the guard"
  failed=1
else
  shoot update-guard-held 提示 255 'C:\update\starter.exe' || failed=1
fi
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true

# A regular file named log stands where the log folder must be.
dir=$(programDir logbusy)
printf 'not a folder' >"$dir/log"
shoot startup-log-busy 提示 0 'C:\logbusy\starter.exe' || failed=1

# No velotra.dll beside starter.exe.
programDir nomodule >/dev/null
shoot start-module-not-loaded 错误 0 'C:\nomodule\starter.exe' || failed=1

dir=$(programDir nomain)
cp "$build/test-bin/no_main_fixture.dll" "$dir/"
shoot start-module-without-main 错误 0 'C:\nomain\starter.exe' '/SDno_main_fixture.dll' || failed=1

if [ "$failed" != 0 ]; then
  say "some pictures were not taken"
  exit 1
fi
say "done: $out"
