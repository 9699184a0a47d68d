#!/usr/bin/env bash
# Runs a command with a small tmpfs mounted for it alone and named in
# ZEL_SMALL_VOLUME (a Unix path; Wine sees it below Z:). Where mounting is
# refused (no root, no right to mount), says so and ends with 77, which CTest
# reports as a skipped test.
#   run_on_small_volume.sh <command> [arguments...]
set -u
if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi
volume=$(mktemp -d "${TMPDIR:-/tmp}/zel-small-volume.XXXXXX") || exit 1
if ! error=$(mount -t tmpfs -o "size=${ZEL_SMALL_VOLUME_SIZE:-32m},mode=0777" tmpfs "$volume" 2>&1); then
  echo "skipped: cannot mount a tmpfs for the small volume: ${error:-mount failed}"
  rmdir "$volume"
  exit 77
fi
cleanup() {
  umount "$volume" 2>/dev/null || umount -l "$volume"
  rmdir "$volume"
}
trap cleanup EXIT
ZEL_SMALL_VOLUME=$volume "$@"
