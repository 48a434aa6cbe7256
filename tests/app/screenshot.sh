#!/usr/bin/env bash
# Screenshots of the real window under Xvfb, taken by the program's own grab
# (DUOPAN_SCREENSHOT): build/screenshot-normal.png shows the normal layout
# as it starts, both lists above the text, build/screenshot-vertical.png the
# vertical layout ("$$" start) with the text left of the stacked lists,
# build/screenshot-text.png the program started on a Shift-JIS text file,
# shown in the text pane, build/screenshot-lists-text.png both lists with the
# cursor moved by Down keys onto a Shift-JIS text file shown below them,
# build/screenshot-settings.png a settings dialog,
# build/screenshot-image.png the program started on a 24-bit BMP picture
# (colour bands over a grey ramp) painted in the text pane, and
# build/screenshot-network.png the share level of network slot J listed from
# a real Samba server (the test helper app_smb_shot_host of a test build
# serves it in a network namespace of its own; without root or smbd that
# shot is skipped with a message).
#   tests/app/screenshot.sh [PROGRAM]   (default: build/release/src/duopan)
#   DUOPAN_SMB_HOST=<helper>            (default: build/test/tests/app/app_smb_shot_host)
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/release/src/duopan}
[ -x "$program" ] || { echo "no program at $program: run ./build.sh run first or pass its path" >&2; exit 1; }
mkdir -p build
home=$(mktemp -d)
# Drive C: (the home folder) holds Japanese names for the lists to show.
fixture=$(mktemp -d)
shares=$(mktemp -d)
trap 'rm -rf "$home" "$fixture" "$shares"' EXIT
mkdir -p "$fixture/資料" "$fixture/写真"
printf 'こんにちは、世界\r\n日本語のテキストファイルです。\r\n二行目：かな、カナ、漢字\r\n' |
  iconv -f UTF-8 -t CP932 > "$fixture/日本語.txt"
printf 'memo\r\n' > "$fixture/メモ.txt"
grab() {  # output, steps, arguments... (run through the command of array wrap when set)
  local out=$1 steps=$2; shift 2
  rm -f "$out"
  HOME="$fixture" DUOPAN_HOME="$home" DUOPAN_SCREENSHOT="$out" DUOPAN_SCREENSHOT_STEPS="$steps" \
    DUOPAN_SCREENSHOT_COMMAND="${command:-}" DUOPAN_SCREENSHOT_DOWN="${downs:-0}" \
    DUOPAN_SCREENSHOT_KEYS="${keys:-}" ${wrap[@]+"${wrap[@]}"} \
    timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' "$program" "$@"
}
shoot() {  # output, steps, arguments...
  grab "$@"
  [ -s "$1" ] || { echo "no screenshot written to $1" >&2; exit 1; }
  echo "wrote $1"
}
# The program changes its working folder as the lists read folders: absolute targets.
shoot "$PWD/build/screenshot-normal.png" 0
shoot "$PWD/build/screenshot-vertical.png" 0 '$$'
text="$home/日本語.txt"
printf '日本語のテキストファイル\r\n二行目：かな、カナ、漢字\r\n' | iconv -f UTF-8 -t CP932 > "$text"
shoot "$PWD/build/screenshot-text.png" 0 "$text"
downs=4 shoot "$PWD/build/screenshot-lists-text.png" 0
command=32837 shoot "$PWD/build/screenshot-settings.png" 0
# A 320 x 200 24-bit BMP: red, green, blue and white bands above a grey ramp.
picture="$home/picture.bmp"
python3 - "$picture" <<'PY'
import struct, sys
w, h = 320, 200
bands = [(0, 0, 255), (0, 255, 0), (255, 0, 0), (255, 255, 255)]  # B, G, R
rows = bytearray()
for y in range(h):  # bottom-up: the ramp rows first
    for x in range(w):
        rows += bytes(bands[x * 4 // w]) if y >= h // 2 else bytes([x * 255 // (w - 1)] * 3)
    rows += bytes((4 - w * 3 % 4) % 4)
header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', 14 + 40 + len(rows), 0, 0, 54) + header + rows)
PY
shoot "$PWD/build/screenshot-image.png" 0 "$picture"
# The drive list without the host's other volumes, so that slot J stands two
# rows below C:, where the list's cursor starts: L shows the drive list,
# Down Down reaches "J:+srv", Return lists the shares of its server.
smb_host=${DUOPAN_SMB_HOST:-build/test/tests/app/app_smb_shot_host}
network="$PWD/build/screenshot-network.png"
if [ -x "$smb_host" ]; then
  printf 'E:=\nF:=\nG:=\nH:=\nI:=\nV:=\nW:=\n' > "$home/drives.txt"
  printf 'shared\r\n' > "$shares/readme.txt"
  chmod 755 "$shares"
  status=0
  wrap=("$smb_host" "$shares")
  keys="L Down Down Return" grab "$network" 0 || status=$?
  unset wrap
  if [ "$status" -eq 77 ]; then
    echo "skipped $network: the Samba server needs root and smbd" >&2
  elif [ -s "$network" ]; then
    echo "wrote $network"
  else
    echo "no screenshot written to $network" >&2
    exit 1
  fi
  rm -f "$home/drives.txt"
else
  echo "skipped $network: no $smb_host (build the test target app_smb_shot_host)" >&2
fi
