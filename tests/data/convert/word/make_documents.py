#!/usr/bin/env python3
"""Makes the Word and PowerPoint fixtures of this folder with LibreOffice
(run by hand; LibreOffice is not needed by the tests).

Flat documents written here from Japanese prose are saved by LibreOffice as
Word 97-2003 (report.doc: a heading, paragraphs with bold runs, a table, a
footnote, a text frame and a picture) and PowerPoint 97-2003 (slides.ppt:
titles, bodies, a table, speaker notes and a picture). The references are
LibreOffice's text export of report.doc (report.doc.txt) and, since its
presentation program has no text export, the text of its PDF export by
pdftotext (slides.ppt.txt)."""
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"')


def png(w=16, h=8):
    raw = b"".join(b"\x00" + b"".join(bytes([x * 16 % 256, y * 32 % 256, 160]) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def image_frame(name, x="1cm", y="1cm", anchor=""):
    data = base64.b64encode(png()).decode()
    return (f'<draw:frame draw:name="{name}" {anchor} svg:width="3cm" svg:height="1.5cm" svg:x="{x}" svg:y="{y}">'
            f'<draw:image><office:binary-data>{data}</office:binary-data></draw:image></draw:frame>')


def table(rows):
    cols = len(rows[0])
    return ("<table:table>" + f'<table:table-column table:number-columns-repeated="{cols}"/>'
            + "".join("<table:table-row>" + "".join(
                f'<table:table-cell office:value-type="string"><text:p>{c}</text:p></table:table-cell>' for c in r)
                + "</table:table-row>" for r in rows) + "</table:table>")


REPORT = (
    '<text:h text:outline-level="1">調査報告書</text:h>'
    '<text:p>本報告書は、地方都市における<text:span text:style-name="B">公共交通</text:span>の利用状況を'
    'まとめたものである<text:note text:note-class="footnote"><text:note-body><text:p>調査は二〇二三年度に実施した。'
    '</text:p></text:note-body></text:note>。</text:p>'
    '<text:p>調査の結果、平日の朝夕には路線バスの混雑が目立つ一方、昼間の利用者は少ないことが分かった。'
    '特に<text:span text:style-name="B">高齢者</text:span>の通院利用が多い。</text:p>'
    + table([["路線", "平日", "休日"], ["駅前線", "1,250人", "830人"], ["市民病院線", "980人", "410人"],
             ["ﾆｭｰﾀｳﾝ線", "2,100人", "1,560人"]]) +
    '<text:p><draw:frame draw:name="枠1" text:anchor-type="paragraph" svg:width="8cm" svg:height="2cm">'
    '<draw:text-box><text:p>囲み記事：利用者の声「もっと本数を増やしてほしい」</text:p></draw:text-box></draw:frame>'
    '今後は、需要に応じた運行本数の見直しが求められる。</text:p>'
    '<text:p>' + image_frame("図1", anchor='text:anchor-type="as-char"') + '図１　利用者数の推移</text:p>'
    '<text:p>以上。</text:p>')

SLIDES = [
    ("新製品のご案内", ["軽くて丈夫な折りたたみ傘", "重さはわずか１５０グラム", "全十二色をご用意しました"],
     "ここでは製品の特長を三つ説明する。", None, False),
    ("価格表", [], "価格は税込みで案内すること。",
     [["品番", "色", "価格"], ["KS-01", "紺", "2,980円"], ["KS-02", "赤", "3,280円"]], False),
    ("お問い合わせ", ["営業部　山田まで", "電話：03-1234-5678"], "最後に質問を受け付ける。", None, True),
]


def fodt(body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text"><office:automatic-styles>'
            '<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold" '
            'style:font-weight-asian="bold"/></style:style></office:automatic-styles>'
            f'<office:body><office:text>{body}</office:text></office:body></office:document>\n')


def fodp():
    pages = []
    for n, (title, items, notes, rows, picture) in enumerate(SLIDES, start=1):
        shapes = (f'<draw:frame presentation:class="title" svg:x="2cm" svg:y="1cm" svg:width="24cm" svg:height="3cm">'
                  f'<draw:text-box><text:p>{title}</text:p></draw:text-box></draw:frame>')
        if items:
            shapes += ('<draw:frame presentation:class="outline" svg:x="2cm" svg:y="5cm" svg:width="24cm" '
                       'svg:height="10cm"><draw:text-box><text:list>'
                       + "".join(f"<text:list-item><text:p>{i}</text:p></text:list-item>" for i in items)
                       + "</text:list></draw:text-box></draw:frame>")
        if rows:
            shapes += ('<draw:frame svg:x="2cm" svg:y="5cm" svg:width="20cm" svg:height="6cm">'
                       + table(rows) + '</draw:frame>')
        if picture:
            shapes += image_frame("写真", x="20cm", y="12cm")
        shapes += ('<presentation:notes><draw:frame presentation:class="notes" svg:x="2cm" svg:y="14cm" '
                   f'svg:width="17cm" svg:height="10cm"><draw:text-box><text:p>{notes}</text:p></draw:text-box>'
                   '</draw:frame></presentation:notes>')
        pages.append(f'<draw:page draw:name="page{n}">{shapes}</draw:page>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.presentation">'
            f'<office:body><office:presentation>{"".join(pages)}</office:presentation></office:body>'
            '</office:document>\n')


def main():
    for tool in ("soffice", "pdftotext"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed to make these fixtures")
    with tempfile.TemporaryDirectory() as work:
        profile = f"-env:UserInstallation=file://{work}/profile"

        def convert(target, source):
            subprocess.run(["soffice", profile, "--headless", "--convert-to", target, "--outdir", work, source],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(work, "report.fodt"), "w", encoding="utf-8") as f:
            f.write(fodt(REPORT))
        convert("doc:MS Word 97", os.path.join(work, "report.fodt"))
        shutil.copy(os.path.join(work, "report.doc"), os.path.join(HERE, "report.doc"))
        os.mkdir(os.path.join(work, "back"))
        shutil.copy(os.path.join(work, "report.doc"), os.path.join(work, "back", "report.doc"))
        convert("txt:Text (encoded):UTF8", os.path.join(work, "back", "report.doc"))
        shutil.copy(os.path.join(work, "report.txt"), os.path.join(HERE, "report.doc.txt"))

        with open(os.path.join(work, "slides.fodp"), "w", encoding="utf-8") as f:
            f.write(fodp())
        convert("ppt:MS PowerPoint 97", os.path.join(work, "slides.fodp"))
        shutil.copy(os.path.join(work, "slides.ppt"), os.path.join(HERE, "slides.ppt"))
        shutil.copy(os.path.join(work, "slides.ppt"), os.path.join(work, "back", "slides.ppt"))
        convert("pdf", os.path.join(work, "back", "slides.ppt"))
        subprocess.run(["pdftotext", "-layout", os.path.join(work, "slides.pdf"), os.path.join(HERE, "slides.ppt.txt")],
                       check=True)


if __name__ == "__main__":
    main()
