#!/usr/bin/env bash
# Builds the benchmarks' real Japanese corpus from Debian's manpages-ja:
# every page converted to Shift-JIS (CP932) with CR LF line ends, as the
# program meets such files.
#   bench/make_ja_corpus.sh OUTDIR
# writes OUTDIR/pages/manN/NAME.txt (one file per page),
# OUTDIR/ja-manpages.txt (all pages in one file) and OUTDIR/ja-oneline.txt
# (the same text without line ends). Nothing is rebuilt once it exists.
set -euo pipefail
out=${1:?usage: make_ja_corpus.sh OUTDIR}
source_dir=/usr/share/man/ja
[ -f "$out/ja-oneline.txt" ] && exit 0
# Without manpages-ja (a test build) there is no corpus; the benchmarks say so.
[ -d "$source_dir" ] || { echo "manpages-ja is not installed: no Japanese corpus" >&2; exit 0; }
rm -rf "$out.partial"
mkdir -p "$out.partial/pages"
for page in "$source_dir"/man*/*.gz; do
  section=$(basename "$(dirname "$page")")
  mkdir -p "$out.partial/pages/$section"
  # -c drops the few characters CP932 lacks; sed makes the line ends CR LF.
  zcat "$page" | iconv -c -f UTF-8 -t CP932 | sed 's/$/\r/' \
    >"$out.partial/pages/$section/$(basename "$page" .gz).txt"
done
find "$out.partial/pages" -name '*.txt' -print0 | sort -z | xargs -0 cat >"$out.partial/ja-manpages.txt"
tr -d '\r\n' <"$out.partial/ja-manpages.txt" >"$out.partial/ja-oneline.txt"
rm -rf "$out"
mv "$out.partial" "$out"
