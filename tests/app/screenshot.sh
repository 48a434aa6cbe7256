#!/usr/bin/env bash
# Screenshots of the real window under Xvfb, taken by the program's own grab
# (DUOPAN_SCREENSHOT): build/screenshot-normal.png shows the normal layout
# as it starts, both lists above the text, build/screenshot-vertical.png the
# vertical layout ("$$" start) with the text left of the stacked lists,
# build/screenshot-text.png the program started on a Shift-JIS text file,
# shown in the text pane, build/screenshot-lists-text.png both lists with the
# cursor moved by Down keys onto a Shift-JIS text file shown below them.
#   tests/app/screenshot.sh [PROGRAM]   (default: build/release/src/duopan)
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/release/src/duopan}
[ -x "$program" ] || { echo "no program at $program: run ./build.sh run first or pass its path" >&2; exit 1; }
mkdir -p build
home=$(mktemp -d)
# Drive C: (the home folder) holds Japanese names for the lists to show.
fixture=$(mktemp -d)
trap 'rm -rf "$home" "$fixture"' EXIT
mkdir -p "$fixture/資料" "$fixture/写真"
printf 'こんにちは、世界\r\n日本語のテキストファイルです。\r\n二行目：かな、カナ、漢字\r\n' |
  iconv -f UTF-8 -t CP932 > "$fixture/日本語.txt"
printf 'memo\r\n' > "$fixture/メモ.txt"
shoot() {  # output, steps, arguments...
  local out=$1 steps=$2; shift 2
  rm -f "$out"
  HOME="$fixture" DUOPAN_HOME="$home" DUOPAN_SCREENSHOT="$out" DUOPAN_SCREENSHOT_STEPS="$steps" \
    DUOPAN_SCREENSHOT_COMMAND="${command:-}" DUOPAN_SCREENSHOT_DOWN="${downs:-0}" \
    timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' "$program" "$@"
  [ -s "$out" ] || { echo "no screenshot written to $out" >&2; exit 1; }
  echo "wrote $out"
}
# The program changes its working folder as the lists read folders: absolute targets.
shoot "$PWD/build/screenshot-normal.png" 0
shoot "$PWD/build/screenshot-vertical.png" 0 '$$'
text="$home/日本語.txt"
printf '日本語のテキストファイル\r\n二行目：かな、カナ、漢字\r\n' | iconv -f UTF-8 -t CP932 > "$text"
shoot "$PWD/build/screenshot-text.png" 0 "$text"
downs=4 shoot "$PWD/build/screenshot-lists-text.png" 0
command=32837 shoot "$PWD/build/screenshot-settings.png" 0
