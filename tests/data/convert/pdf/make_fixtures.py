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
#   *.pdftotext       pdftotext -layout's text of a PDF, the reference of
#                     the text tests
#   *.xref            qpdf's list of where each object of ja_text.pdf and
#                     ja_objstm.pdf lies, after a line "root <catalog>"
#   filters.pdf       a hand-made file whose content streams use the filter
#                     chains ASCII85 + Flate, LZW (with and without early
#                     change) and ASCIIHex + Flate, and a /Length given as
#                     a reference
#   *.plain           the decoded bytes of filters.pdf's streams
#   a85.txt / a85.plain   base64.a85encode(adobe=True) of a text and the text
# Run from this folder: /usr/bin/python3 make_fixtures.py [filters a85 libreoffice layouts]
# (all four parts when none is named).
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
    reference_text("ja_text.pdf")


def reference_text(pdf):
    subprocess.run(["pdftotext", "-layout", pdf, pdf[:-4] + ".pdftotext"], cwd=HERE, check=True)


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
<text:p text:style-name="Standard">吾輩は猫である。名前はまだ無い。</text:p>
<text:p text:style-name="Standard">どこで生れたかとんと見当がつかぬ。</text:p>
<text:p text:style-name="Standard">何でも薄暗いじめじめした所で泣いていた事だけは記憶している。</text:p>
</office:text></office:body></office:document>
"""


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
    libreoffice_pdf("vertical.fodt", VERTICAL_FODT, "pdf")


def make_a85():
    data = ("ASCII85 の参照データ。" * 40).encode("utf-8") + bytes(range(256)) + b"\0\0\0\0tail"
    write("a85.plain", data)
    write("a85.txt", base64.a85encode(data, adobe=True, wrapcol=76))


PARTS = {"filters": make_filters, "a85": make_a85, "libreoffice": make_libreoffice, "layouts": make_layouts}
for part in sys.argv[1:] or PARTS:
    PARTS[part]()
