#!/usr/bin/env bash
# Screenshots of the real window under Xvfb, taken by the program's own grab
# (DUOPAN_SCREENSHOT): build/screenshot-normal.png shows the normal layout
# stepped to both lists above the text, build/screenshot-vertical.png the
# vertical layout ("$$" start) with the text left of the stacked lists.
#   tests/app/screenshot.sh [PROGRAM]   (default: build/release/src/duopan)
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/release/src/duopan}
[ -x "$program" ] || { echo "no program at $program: run ./build.sh run first or pass its path" >&2; exit 1; }
mkdir -p build
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
shoot() {  # output, steps, arguments...
  local out=$1 steps=$2; shift 2
  rm -f "$out"
  DUOPAN_HOME="$home" DUOPAN_SCREENSHOT="$PWD/$out" DUOPAN_SCREENSHOT_STEPS="$steps" DUOPAN_SCREENSHOT_COMMAND="${command:-}" \
    timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' "$program" "$@"
  [ -s "$out" ] || { echo "no screenshot written to $out" >&2; exit 1; }
  echo "wrote $out"
}
# The normal layout starts in state 2 (lists only); two steps give 3, then 1.
shoot build/screenshot-normal.png 2
shoot build/screenshot-vertical.png 0 '$$'
command=32837 shoot build/screenshot-settings.png 0
