#!/usr/bin/env python3
"""Makes the rich-text fixtures of this folder with LibreOffice (run by hand;
LibreOffice is not needed by the tests): flat text documents written here
from Japanese prose (headings, bold and italic runs, a list, a table,
half-width kana and circled digits) are saved by LibreOffice as RTF and,
as the reference, as UTF-8 text: <name>.rtf and <name>.rtf.txt."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"')

STYLES = ('<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold" '
          'style:font-weight-asian="bold"/></style:style>'
          '<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic" '
          'style:font-style-asian="italic"/></style:style>')

NOVEL = [
    ("h", "第一章　猫の話"),
    ("p", "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
          "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。"),
    ("p", "吾輩はここで始めて<B>人間</B>というものを見た。しかもあとで聞くとそれは書生という"
          "人間中で一番<I>獰悪</I>な種族であったそうだ。"),
    ("h", "第二章　旅の記録"),
    ("p", "国境の長いトンネルを抜けると雪国であった。夜の底が白くなった。信号所に汽車が止まった。"),
    ("list", ["東京駅を朝八時に出発", "ﾊﾝｶｸｶﾅの看板を見る", "①②③の番号札を受け取る"]),
    ("table", [["日付", "場所", "費用"], ["四月一日", "京都", "12,000円"], ["四月二日", "奈良", "8,500円"]]),
    ("p", "親譲りの無鉄砲で小供の時から損ばかりしている。小学校に居る時分学校の二階から飛び降りて"
          "一週間ほど腰を抜かした事がある。"),
]

LETTER = [
    ("h", "お知らせ"),
    ("p", "平素は格別のお引き立てを賜り、厚く御礼申し上げます。"),
    ("p", "さて、このたび弊社は下記の通り事務所を移転することとなりました。"),
    ("table", [["項目", "内容"], ["新住所", "〒100-0001 東京都千代田区千代田1-1"], ["電話", "03-1234-5678"],
               ["業務開始日", "2024年4月1日（月）"]]),
    ("p", "今後とも変わらぬご愛顧のほど、よろしくお願い申し上げます。"),
    ("p", "敬具"),
]


def runs(s):
    out, i = [], 0
    while i < len(s):
        if s.startswith("<B>", i) or s.startswith("<I>", i):
            style, end = s[i + 1], s.index("</", i)
            out.append(f'<text:span text:style-name="{style}">{s[i + 3:end]}</text:span>')
            i = end + 4
        else:
            j = s.find("<", i)
            j = len(s) if j < 0 else j
            out.append(s[i:j])
            i = j
    return "".join(out)


def body(blocks):
    out = []
    for kind, content in blocks:
        if kind == "h":
            out.append(f'<text:h text:outline-level="1">{content}</text:h>')
        elif kind == "p":
            out.append(f"<text:p>{runs(content)}</text:p>")
        elif kind == "list":
            out.append("<text:list>" + "".join(f"<text:list-item><text:p>{x}</text:p></text:list-item>" for x in content)
                       + "</text:list>")
        else:
            cols = len(content[0])
            out.append("<table:table>" + f'<table:table-column table:number-columns-repeated="{cols}"/>'
                       + "".join("<table:table-row>" + "".join(
                           f'<table:table-cell office:value-type="string"><text:p>{c}</text:p></table:table-cell>'
                           for c in r) + "</table:table-row>" for r in content) + "</table:table>")
    return "".join(out)


def fodt(blocks):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text">'
            f'<office:automatic-styles>{STYLES}</office:automatic-styles>'
            f'<office:body><office:text>{body(blocks)}</office:text></office:body></office:document>\n')


def main():
    if not shutil.which("soffice"):
        sys.exit("soffice is needed to make these fixtures")
    with tempfile.TemporaryDirectory() as work:
        profile = f"-env:UserInstallation=file://{work}/profile"
        for name, blocks in (("novel", NOVEL), ("letter", LETTER)):
            source = os.path.join(work, name + ".fodt")
            with open(source, "w", encoding="utf-8") as f:
                f.write(fodt(blocks))
            for target in ("rtf", "txt:Text (encoded):UTF8"):
                subprocess.run(["soffice", profile, "--headless", "--convert-to", target, "--outdir", work, source],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.copy(os.path.join(work, name + ".rtf"), os.path.join(HERE, name + ".rtf"))
            shutil.copy(os.path.join(work, name + ".txt"), os.path.join(HERE, name + ".rtf.txt"))
            print(name)


if __name__ == "__main__":
    main()
