#!/usr/bin/env python3
"""Makes the word-processing fixture of this folder with LibreOffice (run by
hand; LibreOffice is not needed by the tests).

The Japanese report of ../word/make_documents.py (a heading, paragraphs
with bold runs, a table, a footnote, a text frame and a picture), with one
more table whose cell holds a nested table, is saved by LibreOffice as
report.docx; the reference is LibreOffice's text export of that .docx
(report.docx.txt)."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "word"))
import make_documents  # noqa: E402


def nested_table():
    inner = make_documents.table([["系統", "便数"], ["朝", "12便"]])
    return ('<table:table><table:table-column table:number-columns-repeated="2"/><table:table-row>'
            '<table:table-cell office:value-type="string"><text:p>時間帯別の便数</text:p></table:table-cell>'
            f'<table:table-cell>{inner}</table:table-cell></table:table-row></table:table>')


REPORT = make_documents.REPORT.replace("<text:p>以上。</text:p>", nested_table() + "<text:p>以上。</text:p>")


def main():
    if not shutil.which("soffice"):
        sys.exit("soffice is needed to make this fixture")
    with tempfile.TemporaryDirectory() as work:
        profile = f"-env:UserInstallation=file://{work}/profile"

        def convert(target, source, outdir):
            subprocess.run(["soffice", profile, "--headless", "--convert-to", target, "--outdir", outdir, source],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(work, "report.fodt"), "w", encoding="utf-8") as f:
            f.write(make_documents.fodt(REPORT))
        convert("docx:MS Word 2007 XML", os.path.join(work, "report.fodt"), work)
        shutil.copy(os.path.join(work, "report.docx"), os.path.join(HERE, "report.docx"))
        back = os.path.join(work, "back")
        os.mkdir(back)
        convert("txt:Text (encoded):UTF8", os.path.join(HERE, "report.docx"), back)
        shutil.copy(os.path.join(back, "report.txt"), os.path.join(HERE, "report.docx.txt"))


if __name__ == "__main__":
    main()
