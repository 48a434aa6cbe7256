#!/usr/bin/python3
# Makes the PDF fixtures of the PDF object and stream tests, once, with
# tools CI never installs (LibreOffice, qpdf, pdftotext), and the reference data of
# the stream decoders with python's own modules:
#   ja_text.pdf       LibreOffice's export of a two-page Japanese text
#   ja_objstm.pdf     the same with its objects packed in object streams (qpdf)
#   ja_encrypted.pdf  the same encrypted with AES-256 (qpdf)
#   western_table.pdf LibreOffice's export of an HTML page: Western text, a
#                     table with a Japanese cell, a ligature, two pages
#   vertical.pdf      LibreOffice's export of a page of vertical Japanese text
#   vertical_latin.pdf  the same with half-width digits and Latin words in it
#   mime_spec.pdf     the first two pages (qpdf) of a PDF from Debian's
#                     documentation: pdfTeX's Type1 fonts, justified text
#   western_table.txt / vertical*.txt / mime_spec.txt   pdftotext -layout of each
#   *.xref            qpdf's list of where each object of ja_text.pdf and
#                     ja_objstm.pdf lies, after a line "root <catalog>"
#   filters.pdf       a hand-made file whose content streams use the filter
#                     chains ASCII85 + Flate, LZW (with and without early
#                     change) and ASCIIHex + Flate, and a /Length given as
#                     a reference
#   *.plain           the decoded bytes of filters.pdf's streams
#   a85.txt / a85.plain   base64.a85encode(adobe=True) of a text and the text
#   fonts.pdf         LibreOffice's export of a Japanese and Western text in
#                     three fonts: TrueType subsets for IPAMincho and DejaVu
#                     Sans, a Type1 subset for URW Bookman, each with a
#                     ToUnicode CMap; its last page is in vertical writing
#   fonts_cid.pdf     the same rewritten by cairo (pdftocairo -pdf): Type0
#                     CID fonts with Identity-H and ToUnicode, and WinAnsi
#                     TrueType and Type1 fonts with ToUnicode
#   fonts*.cmaps      qpdf's view of each font: a line "font <object>
#                     <subtype> <encoding> <ToUnicode object>", then a line
#                     "<code> <first UTF-16 unit>" (hex) for every code its
#                     CMap maps, "+" after the code for the codes of
#                     one-byte ranges
#   fonts*.txt        pdftotext -layout of each
#   ja_objstm.cmaps / .txt   the same for ja_objstm.pdf, whose fonts lie in
#                     an object stream
# Run from this folder: /usr/bin/python3 make_fixtures.py [filters a85 libreoffice layouts vertical_latin debian fonts fontrefs]
# (all parts when none is named; fontrefs remakes only the .cmaps and .txt
# references of the font tests).
import base64
import os
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

LINES = ["第{}段落　吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。".format(i) for i in range(1, 61)]


def lzw_encode(data, early):
    """PDF's LZWDecode encoder: 9 to 12 bit codes, most significant bit
    first, 256 clear, 257 end of data; the width grows `early` codes
    before the table needs it (EarlyChange 1, the default, or 0)."""
    table = {bytes([i]): i for i in range(256)}
    next_code, width = 258, 9
    bits, count, out = 0, 0, bytearray()

    def put(code):
        nonlocal bits, count
        bits = bits << width | code
        count += width
        while count >= 8:
            count -= 8
            out.append(bits >> count & 0xFF)

    put(256)
    w = b""
    for b in data:
        wc = w + bytes([b])
        if wc in table:
            w = wc
            continue
        put(table[w])
        table[wc] = next_code
        next_code += 1
        if next_code + early > (1 << width) and width < 12:
            width += 1
        if next_code + early >= 4096:
            put(256)
            table = {bytes([i]): i for i in range(256)}
            next_code, width = 258, 9
        w = bytes([b])
    if w:
        put(table[w])
    put(257)
    if count:
        out.append(bits << (8 - count) & 0xFF)
    return bytes(out)


def pdf_with_streams(streams):
    """A one-page PDF whose page draws nothing; each stream (dict, data) is
    an object of its own, the first one's /Length an indirect object."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"]
    length_obj = 4 + len(streams)
    for i, (keys, data) in enumerate(streams):
        length = b"%d 0 R" % length_obj if i == 0 else b"%d" % len(data)
        objects.append(b"<< /Length " + length + b" " + keys + b" >>\nstream\n" + data + b"\nendstream")
    objects.append(b"%d" % len(streams[0][1]))
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def make_filters():
    text = "\n".join(LINES).encode("utf-8")
    # A PDF stream has the closing "~>" but not the opening "<~".
    flate = base64.a85encode(zlib.compress(text), adobe=True, wrapcol=72)[2:]
    runs = b"ABABABA" * 300 + bytes(range(256)) * 20  # long strings and all widths
    write("a85_flate.plain", text)
    write("lzw_early.plain", runs)
    write("lzw_late.plain", text)
    write("filters.pdf", pdf_with_streams([
        (b"/Filter [/ASCII85Decode /FlateDecode]", flate),
        (b"/Filter /LZWDecode", lzw_encode(runs, 1)),
        (b"/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", lzw_encode(text, 0)),
        (b"/Filter [/ASCIIHexDecode /FlateDecode]", zlib.compress(runs).hex("\n", 32).upper().encode() + b">"),
    ]))


def make_libreoffice():
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "ja_text.txt")
        with open(src, "w", encoding="utf-8") as f:
            f.write("\n\n".join(LINES) + "\n")
        subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", tmp, src],
                       check=True, stdout=subprocess.DEVNULL)
        made = os.path.join(tmp, "ja_text.pdf")
        write("ja_text.pdf", open(made, "rb").read())
    subprocess.run(["qpdf", "--object-streams=generate", "ja_text.pdf", "ja_objstm.pdf"], cwd=HERE, check=True)
    for name in ("ja_text", "ja_objstm"):
        pdf = name + ".pdf"
        trailer = subprocess.run(["qpdf", "--show-object=trailer", pdf], cwd=HERE, check=True,
                                 capture_output=True, text=True).stdout
        root = trailer.split("/Root ")[1].split()[0]
        xref = subprocess.run(["qpdf", "--show-xref", pdf], cwd=HERE, check=True,
                              capture_output=True, text=True).stdout
        write(name + ".xref", ("root " + root + "\n" + xref).encode())
    subprocess.run(["qpdf", "--encrypt", "user", "owner", "256", "--", "ja_text.pdf", "ja_encrypted.pdf"],
                   cwd=HERE, check=True)


def reference_text(pdf):
    subprocess.run(["pdftotext", "-layout", pdf, pdf[:-4] + ".txt"], cwd=HERE, check=True)


WESTERN_TABLE_HTML = """<html><head><meta charset="utf-8"><title>t</title></head><body>
<h1>Quarterly Report</h1>
<p>The committee met on Tuesday to review the results of the third quarter. Sales rose in every region, and the new product line sold better than expected.</p>
<p>Costs stayed within the budget, although shipping prices went up in September.</p>
<table border="1">
<tr><th>Region</th><th>Sales</th><th>Growth</th></tr>
<tr><td>North</td><td>1,250</td><td>12%</td></tr>
<tr><td>South</td><td>980</td><td>7%</td></tr>
<tr><td>東京</td><td>2,410</td><td>15%</td></tr>
</table>
<p>Next steps: hire two engineers, open the Osaka office, and publish the annual plan.</p>
<p style="page-break-before: always">Second page. 第二頁の本文です。The plan covers three years and names the people who lead each part of it.</p>
<p>Questions go to the office manager before the end of the month.</p>
</body></html>
"""

VERTICAL_FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="IPAMincho" svg:font-family="'IPAMincho'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/></office:font-face-decls>
<office:styles><style:style style:name="Standard" style:family="paragraph"><style:text-properties style:font-name-asian="IPAMincho" style:font-size-asian="12pt"/></style:style></office:styles>
<office:automatic-styles>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="14.8cm" fo:page-height="10.5cm" style:print-orientation="landscape" style:writing-mode="tb-rl" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm"/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/></office:master-styles>
<office:body><office:text>
{}
</office:text></office:body></office:document>
"""


def vertical_fodt(paragraphs):
    return VERTICAL_FODT.format("\n".join('<text:p text:style-name="Standard">%s</text:p>' % p for p in paragraphs))


VERTICAL_TEXT = ["吾輩は猫である。名前はまだ無い。", "どこで生れたかとんと見当がつかぬ。",
                 "何でも薄暗いじめじめした所で泣いていた事だけは記憶している。"]
# Half-width digits and Latin letters in vertical text: LibreOffice draws
# them turned, a quarter turn clockwise.
VERTICAL_LATIN_TEXT = ["吾輩は猫である。名前はまだ無い。", "明治38年1月に雑誌に載り、全11回の連載となった。",
                       "英訳の題はI Am a Catで、2026年の今も読まれている。"]


def libreoffice_pdf(name, source, export):
    """LibreOffice's PDF of the document text `source` saved as `name`."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, name)
        with open(src, "w", encoding="utf-8") as f:
            f.write(source)
        subprocess.run(["soffice", "-env:UserInstallation=file://" + tmp + "/profile", "--headless",
                        "--convert-to", export, "--outdir", tmp, src], check=True, stdout=subprocess.DEVNULL)
        pdf = os.path.splitext(name)[0] + ".pdf"
        write(pdf, open(os.path.join(tmp, pdf), "rb").read())
    reference_text(pdf)


def make_layouts():
    libreoffice_pdf("western_table.html", WESTERN_TABLE_HTML, "pdf:writer_web_pdf_Export")
    libreoffice_pdf("vertical.fodt", vertical_fodt(VERTICAL_TEXT), "pdf")
    make_vertical_latin()


def make_vertical_latin():
    libreoffice_pdf("vertical_latin.fodt", vertical_fodt(VERTICAL_LATIN_TEXT), "pdf")


def make_debian():
    subprocess.run(["qpdf", "--empty", "--pages", "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
                    "1-2", "--", "mime_spec.pdf"], cwd=HERE, check=True)
    reference_text("mime_spec.pdf")


def make_a85():
    data = ("ASCII85 の参照データ。" * 40).encode("utf-8") + bytes(range(256)) + b"\0\0\0\0tail"
    write("a85.plain", data)
    write("a85.txt", base64.a85encode(data, adobe=True, wrapcol=76))


FONTS_JA = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"


def fonts_document():
    """A flat ODF text: Japanese, serif and sans paragraphs, then a page in
    vertical writing."""
    def para(style, text):
        return '<text:p text:style-name="%s">%s</text:p>' % (style, text)
    body = []
    for i in range(1, 6):
        body.append(para("Ja", "第%d段落　%s" % (i, FONTS_JA)))
        body.append(para("Serif", "Paragraph %d: The quick brown fox (jumps) over the lazy dog; 1,234.50 &amp; 99%% [done]." % i))
        body.append(para("Sans", "Sans line %d: Pack my box with five dozen liquor jugs! “quoted” — dash" % i))
    body.append(para("Vert", "縦書きの段落です。吾輩は猫である。"))
    body += [para("V", "縦%d　%s" % (i, FONTS_JA)) for i in range(1, 4)]
    ja = 'style:font-name="IPAMincho" style:font-name-asian="IPAMincho"'
    return """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="IPAMincho" svg:font-family="IPAMincho"/>
 <style:font-face style:name="URW Bookman" svg:font-family="'URW Bookman'"/>
 <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"/>
</office:font-face-decls>
<office:styles>
 <style:style style:name="Ja" style:family="paragraph"><style:text-properties %s fo:font-size="11pt"/></style:style>
 <style:style style:name="Serif" style:family="paragraph"><style:text-properties style:font-name="URW Bookman" fo:font-size="11pt"/></style:style>
 <style:style style:name="Sans" style:family="paragraph"><style:text-properties style:font-name="DejaVu Sans" fo:font-size="11pt"/></style:style>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="pmV"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:writing-mode="tb-rl"/></style:page-layout>
 <style:style style:name="Vert" style:family="paragraph" style:master-page-name="VertPage"><style:paragraph-properties fo:break-before="page"/><style:text-properties %s/></style:style>
 <style:style style:name="V" style:family="paragraph"><style:text-properties %s/></style:style>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard"/>
 <style:master-page style:name="VertPage" style:page-layout-name="pmV"/>
</office:master-styles>
<office:body><office:text>%s</office:text></office:body></office:document>""" % (ja, ja, ja, "".join(body))


def font_cmaps(pdf):
    """The fonts of `pdf` with the code-to-Unicode pairs of their ToUnicode
    CMaps, read from qpdf's JSON with a parser of its own."""
    import json
    import re
    objects = json.loads(subprocess.run(["qpdf", "--json=2", "--json-stream-data=inline", "--json-key=qpdf", pdf],
                                        cwd=HERE, check=True, capture_output=True).stdout)["qpdf"][1]
    lines = []
    for key, obj in objects.items():
        font = obj.get("value")
        if not isinstance(font, dict) or font.get("/Type") != "/Font" or "/ToUnicode" not in font:
            continue
        number = key.split(":")[1].split()[0]
        cmap_key = "obj:" + font["/ToUnicode"]
        cmap = base64.b64decode(objects[cmap_key]["stream"]["data"]).decode("latin-1")
        encoding = font.get("/Encoding", "-")
        lines.append("font %s %s %s %s" % (number, font["/Subtype"][1:], encoding if isinstance(encoding, str) else "dict",
                                           font["/ToUnicode"].split()[0]))
        hexes = r"<([0-9a-fA-F]+)>"
        for block in re.findall(r"beginbfchar(.*?)endbfchar", cmap, re.S):
            for src, dst in re.findall(hexes + r"\s*" + hexes, block):
                lines.append("%04x %s" % (int(src, 16), dst[:4].lower()))
        for block in re.findall(r"beginbfrange(.*?)endbfrange", cmap, re.S):
            for low, high, rest in re.findall(hexes + r"\s*" + hexes + r"\s*(<[0-9a-fA-F]+>|\[[^\]]*\])", block):
                one = "+" if len(low) == 2 else ""
                dsts = re.findall(hexes, rest)
                for i, code in enumerate(range(int(low, 16), int(high, 16) + 1)):
                    dst = int(dsts[0][:4], 16) + i if rest.startswith("<") else int(dsts[i][:4], 16)
                    lines.append("%04x%s %04x" % (code, one, dst))
    return "\n".join(lines) + "\n"


def make_fonts():
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "fonts.fodt")
        with open(src, "w", encoding="utf-8") as f:
            f.write(fonts_document())
        subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", tmp, src],
                       check=True, stdout=subprocess.DEVNULL)
        write("fonts.pdf", open(os.path.join(tmp, "fonts.pdf"), "rb").read())
    subprocess.run(["pdftocairo", "-pdf", "fonts.pdf", "fonts_cid.pdf"], cwd=HERE, check=True)
    make_font_references()


def make_font_references():
    for name in ("fonts", "fonts_cid", "ja_objstm"):
        write(name + ".cmaps", font_cmaps(name + ".pdf").encode())
        subprocess.run(["pdftotext", "-layout", name + ".pdf", name + ".txt"], cwd=HERE, check=True)


PARTS = {"filters": make_filters, "a85": make_a85, "libreoffice": make_libreoffice, "layouts": make_layouts,
         "vertical_latin": make_vertical_latin,
         "debian": make_debian, "fonts": make_fonts, "fontrefs": make_font_references}
for part in sys.argv[1:] or PARTS:
    PARTS[part]()
