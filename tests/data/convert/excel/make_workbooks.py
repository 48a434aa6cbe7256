#!/usr/bin/env python3
"""Makes the workbook fixtures of this folder with LibreOffice (run by hand;
LibreOffice is not needed by the tests).

Two sources: mixed.fods (a flat spreadsheet written here: Japanese text,
numbers, grouping, yen, percents, dates either side of 2019-05-01 in
Western and era forms, times, formulas with cached values, a second sheet
of several hundred distinct strings so the shared-string table spans
CONTINUE records, a picture and a text box) and plain.csv (UTF-8 text with
Japanese cells), and rows.csv (300 rows of four cells, more than the 1,000
cells after which the sheet output polls the keys). LibreOffice saves each
as Excel 97-2003. LibreOffice only
reads Excel 5.0/95, so mixed95.xls is written by biff5_book.py with the
cells of the first sheet and a shorter list; LibreOffice reads it back for
its references.
LibreOffice's CSV export of every sheet of every workbook, cells as shown,
is kept beside it as the reference: <workbook>-<sheet>.csv in UTF-8.
Names of workbooks given on the command line (rows97.xls, ...) make only
those.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import zlib
import struct
import datetime

import biff5_book

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
import compound_file_writer  # noqa: E402

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"')

STYLES = '''
<number:number-style style:name="N_GRP"><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
<number:number-style style:name="N_DEC2"><number:number number:decimal-places="2" number:min-integer-digits="1"/></number:number-style>
<number:currency-style style:name="N_YEN" number:language="ja" number:country="JP"><number:currency-symbol number:language="ja" number:country="JP">￥</number:currency-symbol><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
<number:percentage-style style:name="N_PCT"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:percentage-style style:name="N_PCT0"><number:number number:decimal-places="0" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:date-style style:name="N_DATE"><number:year number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:day number:style="long"/></number:date-style>
<number:date-style style:name="N_ERA" number:language="ja" number:country="JP"><number:era number:style="long" number:calendar="gengou"/><number:year number:calendar="gengou"/><number:text>年</number:text><number:month number:calendar="gengou"/><number:text>月</number:text><number:day number:calendar="gengou"/><number:text>日</number:text></number:date-style>
<number:time-style style:name="N_TIME"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<number:time-style style:name="N_HM"><number:hours/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
'''
CELL_STYLES = {name: f'<style:style style:name="c{name}" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N_{name}"/>'
               for name in ("GRP", "DEC2", "YEN", "PCT", "PCT0", "DATE", "ERA", "TIME", "HM")}


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def text(s):
    return f'<table:table-cell office:value-type="string"><text:p>{esc(s)}</text:p></table:table-cell>'


def num(v, style=None):
    st = f' table:style-name="c{style}"' if style else ""
    return f'<table:table-cell{st} office:value-type="float" office:value="{v}"><text:p>{v}</text:p></table:table-cell>'


def pct(v, style="PCT"):
    return f'<table:table-cell table:style-name="c{style}" office:value-type="percentage" office:value="{v}"><text:p>{v}</text:p></table:table-cell>'


def date(iso, style="DATE"):
    return f'<table:table-cell table:style-name="c{style}" office:value-type="date" office:date-value="{iso}"><text:p>{iso}</text:p></table:table-cell>'


def time(h, m, s, style="TIME"):
    return f'<table:table-cell table:style-name="c{style}" office:value-type="time" office:time-value="PT{h:02d}H{m:02d}M{s:02d}S"><text:p>x</text:p></table:table-cell>'


def formula(f, value, style=None):
    st = f' table:style-name="c{style}"' if style else ""
    return f'<table:table-cell{st} table:formula="of:={esc(f)}" office:value-type="float" office:value="{value}"><text:p>{value}</text:p></table:table-cell>'


def string_formula(f, value):
    return f'<table:table-cell table:formula="of:={esc(f)}" office:value-type="string" office:string-value="{esc(value)}"><text:p>{esc(value)}</text:p></table:table-cell>'


def row(cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>"


def tiny_png():
    w, h = 8, 4
    raw = b"".join(b"\x00" + bytes([(x * 30) % 256, (y * 60) % 256, 200] * 1)[:3] * 1 + b"".join(bytes([(x * 30) % 256, (y * 60) % 256, 200]) for x in range(1, w)) for y in range(h) for x in [0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


SENTENCES = [
    "吾輩は猫である。名前はまだ無い。",
    "どこで生れたかとんと見当がつかぬ。",
    "何でも薄暗いじめじめした所で泣いていた事だけは記憶している。",
    "国境の長いトンネルを抜けると雪国であった。",
    "夜の底が白くなった。信号所に汽車が止まった。",
    "春はあけぼの。やうやう白くなりゆく山ぎは、少しあかりて。",
]
WORDS = ["東京", "大阪", "名古屋", "札幌", "福岡", "仙台", "広島", "京都", "神戸", "横浜",
         "りんご", "みかん", "ぶどう", "もも", "なし", "かき", "いちご", "メロン", "バナナ", "レモン"]


def mixed_fods():
    png = base64.b64encode(tiny_png()).decode()
    sheet1 = [
        row([text("品名"), text("数量"), text("単価"), text("金額"), text("割合"), text("日付"), text("和暦"), text("時刻"), text("備考")]),
    ]
    items = [("りんご", 12, 150, 0.125, "2019-04-30", 9, 5, 0), ("みかん", 240, 35, 0.5, "2019-05-01", 13, 45, 30),
             ("ぶどう", 3, 1280, 0.033, "1989-01-07", 23, 59, 59), ("もも", 1000, 98, 1.25, "1989-01-08", 0, 0, 1),
             ("東京タワー入場券", 2, 1200, 0.0, "2024-02-29", 12, 0, 0)]
    for r, (name, qty, price, share, day, hh, mm, ss) in enumerate(items, start=2):
        sheet1.append(row([text(name), num(qty), num(price, "YEN"), formula(f"[.B{r}]*[.C{r}]", qty * price, "GRP"),
                           pct(share), date(day), date(day, "ERA"), time(hh, mm, ss), text(SENTENCES[r - 2])]))
    total = sum(q * p for _, q, p, *_ in items)
    sheet1.append(row([text("合計"), formula("SUM([.B2:.B6])", sum(i[1] for i in items)), text(""),
                       formula("SUM([.D2:.D6])", total, "GRP"), pct(0.9, "PCT0"), date("1900-03-01"), date("2000-12-31", "ERA"),
                       time(7, 5, 0, "HM"), string_formula('CONCATENATE([.A2];"と";[.A3])', "りんごとみかん")]))
    sheet1.append(row([text("小数"), num("3.14159", "DEC2"), num("-2.5"), num("1234567.891", "DEC2"), num("0.001"),
                       num("123456789012"), num("-0.5", "GRP"), num("1E-05"), text("半角ｶﾅと全角カナ、①②③")]))
    frames = (f'<table:shapes><draw:frame draw:name="写真1" svg:width="1.6cm" svg:height="0.8cm" svg:x="1cm" svg:y="5cm">'
              f'<draw:image><office:binary-data>{png}</office:binary-data></draw:image></draw:frame>'
              '<draw:frame draw:name="文章1" svg:width="5cm" svg:height="1.5cm" svg:x="4cm" svg:y="5cm">'
              '<draw:text-box><text:p>テキストボックスの中の文章です。</text:p></draw:text-box></draw:frame></table:shapes>')
    sheet2 = [row([text("番号"), text("都市"), text("果物"), text("文")])]
    for i in range(1, 201):
        sheet2.append(row([num(i), text(f"{WORDS[i % 10]}{i}番地"), text(f"{WORDS[10 + i % 10]}の箱その{i}"),
                           text(f"{SENTENCES[i % 6]}（{i}）")]))
    body = (f'<table:table table:name="売上">{frames}' + "".join(sheet1) + '</table:table>'
            f'<table:table table:name="一覧表">' + "".join(sheet2) + '</table:table>')
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document {NS} office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            f'<office:automatic-styles>{STYLES}{"".join(CELL_STYLES.values())}</office:automatic-styles>'
            f'<office:body><office:spreadsheet>{body}</office:spreadsheet></office:body></office:document>\n')


def serial(iso):
    return (datetime.date.fromisoformat(iso) - datetime.date(1899, 12, 30)).days


def mixed_biff5():
    formats = [(164, "yyyy/mm/dd"), (165, '[$-411]ggge"年"m"月"d"日"'), (166, "hh:mm:ss"), (167, "0.0%"),
               (168, '"\\"#,##0')]
    # cell XFs from CELL_XF: general, date, era, time, percent, yen, grouping, two decimals, percent, h:mm
    xf = dict(zip(("GEN", "DATE", "ERA", "TIME", "PCT", "YEN", "GRP", "DEC2", "PCT0", "HM"),
                  range(biff5_book.CELL_XF, biff5_book.CELL_XF + 10)))
    xf_formats = [164, 165, 166, 167, 168, 3, 2, 9, 20]
    sales = biff5_book.Sheet("売上")
    for c, head in enumerate(["品名", "数量", "単価", "金額", "割合", "日付", "和暦", "時刻", "備考"]):
        sales.text(0, c, head)
    items = [("りんご", 12, 150, 0.125, "2019-04-30", 9, 5, 0), ("みかん", 240, 35, 0.5, "2019-05-01", 13, 45, 30),
             ("ぶどう", 3, 1280, 0.033, "1989-01-07", 23, 59, 59), ("もも", 1000, 98, 1.25, "1989-01-08", 0, 0, 1),
             ("東京タワー入場券", 2, 1200, 0.0, "2024-02-29", 12, 0, 0)]
    for r, (name, qty, price, share, day, hh, mm, ss) in enumerate(items, start=1):
        sales.text(r, 0, name)
        sales.rk_integer(r, 1, qty)
        sales.number(r, 2, price, xf["YEN"])
        sales.formula(r, 3, struct.pack("<BHBHB", 0x1E, qty, 0x1E, price, 0x05), qty * price, xf["GRP"])
        sales.number(r, 4, share, xf["PCT"])
        sales.rk_integer(r, 5, serial(day), xf["DATE"])
        sales.number(r, 6, serial(day), xf["ERA"])
        sales.number(r, 7, (hh * 3600 + mm * 60 + ss) / 86400, xf["TIME"])
        sales.text(r, 8, SENTENCES[r - 1])
    area = struct.pack("<BHHBB", 0x25, 1, 5, 1, 1) + struct.pack("<BBH", 0x22, 1, 4)
    sales.text(6, 0, "合計")
    sales.formula(6, 1, area, sum(i[1] for i in items))
    sales.formula(6, 3, struct.pack("<BHHBB", 0x25, 1, 5, 3, 3) + struct.pack("<BBH", 0x22, 1, 4),
                  sum(q * p for _, q, p, *_ in items), xf["GRP"])
    sales.number(6, 4, 0.9, xf["PCT0"])
    sales.rk_integer(6, 5, serial("1900-03-01"), xf["DATE"])
    sales.number(6, 6, serial("2000-12-31"), xf["ERA"])
    sales.number(6, 7, (7 * 3600 + 5 * 60) / 86400, xf["HM"])
    joined = "りんごとみかん"
    sales.formula(6, 8, bytes([0x17, len(joined.encode("cp932"))]) + joined.encode("cp932"), joined)
    for c, v in enumerate([3.14159, -2.5, 1234567.891, 0.001, 123456789012.0, -0.5, 1e-05], start=1):
        sales.number(7, c, v, {1: xf["DEC2"], 3: xf["DEC2"], 6: xf["GRP"]}.get(c, xf["GEN"]))
    sales.text(7, 0, "小数")
    sales.text(7, 8, "半角ｶﾅと全角カナ、①②③")
    listing = biff5_book.Sheet("一覧表")
    for c, head in enumerate(["番号", "都市", "文"]):
        listing.text(0, c, head)
    for i in range(1, 121):
        listing.rk_integer(i, 0, i)
        listing.text(i, 1, f"{WORDS[i % 10]}{i}番地")
        listing.text(i, 2, f"{SENTENCES[i % 6]}（{i}）")
    root = compound_file_writer.Storage("Root Entry")
    root.stream("Book", biff5_book.workbook_stream(formats, xf_formats, [sales, listing]))
    return compound_file_writer.write(root)


def plain_csv():
    lines = ["名前,年齢,住所,点数"]
    people = [("山田太郎", 34, "東京都千代田区", 88.5), ("佐藤花子", 27, "大阪府大阪市", 92), ("鈴木一郎", 45, "北海道札幌市", 70.25),
              ("高橋ゆき", 19, "福岡県福岡市", 100), ("ﾀﾅｶ ｹﾝ", 60, "京都府\\京都市", 0)]
    for p in people:
        lines.append(",".join(str(x) for x in p))
    return "\n".join(lines) + "\n"


def rows_csv():
    return "".join(f"r{i:04d},{i},{i * 2},東京{i}番地\n" for i in range(300))


def soffice(*args, cwd):
    profile = os.path.join(cwd, "profile")
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", *args],
                   cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def csv_references(folder, names, work):
    """LibreOffice's CSV of every sheet of the workbooks `names` of `folder`,
    written beside them as <workbook>-<sheet>.csv."""
    for name in names:
        d = os.path.join(work, "csv_" + name)
        os.mkdir(d)
        shutil.copy(os.path.join(folder, name), d)
        # all sheets, UTF-8, cells as shown, formulas as their values
        soffice("--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1041,false,true,true,false,false,-1",
                "--outdir", d, os.path.join(d, name), cwd=work)
        for f in sorted(os.listdir(d)):
            if f.endswith(".csv"):
                shutil.copy(os.path.join(d, f), os.path.join(folder, f))
                print(f)


def main():
    if not shutil.which("soffice"):
        sys.exit("soffice is needed to make these fixtures")
    wanted = sys.argv[1:] or ["mixed97.xls", "plain97.xls", "rows97.xls", "mixed95.xls"]
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "mixed.fods"), "w", encoding="utf-8") as f:
            f.write(mixed_fods())
        for base, source in (("plain", plain_csv), ("rows", rows_csv)):
            with open(os.path.join(work, f"{base}.csv"), "w", encoding="utf-8") as f:
                f.write(source())
        out = []
        for base in ("mixed", "plain", "rows"):
            if f"{base}97.xls" not in wanted:
                continue
            if base == "mixed":
                soffice("--convert-to", "xls:MS Excel 97", "--outdir", work, os.path.join(work, "mixed.fods"), cwd=work)
            else:
                soffice("--infilter=CSV:44,34,76,1", "--convert-to", "xls:MS Excel 97", "--outdir", work,
                        os.path.join(work, f"{base}.csv"), cwd=work)
            shutil.copy(os.path.join(work, f"{base}.xls"), os.path.join(HERE, f"{base}97.xls"))
            out.append(f"{base}97.xls")
        if "mixed95.xls" in wanted:
            with open(os.path.join(HERE, "mixed95.xls"), "wb") as f:
                f.write(mixed_biff5())
            out.append("mixed95.xls")
        csv_references(HERE, out, work)


if __name__ == "__main__":
    main()
