#!/usr/bin/env python3
"""Makes the presentation fixture of this folder with LibreOffice (run by
hand; LibreOffice is not needed by the tests).

The Japanese slides of ../word/make_documents.py (titles, bullet bodies, a
table, speaker notes and a picture) are saved by LibreOffice as an Office
Open XML presentation (slides.pptx). Its presentation program has no text
export, so the reference is the text pdftotext gives of LibreOffice's PDF
export of that package (slides.pptx.txt)."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "word"))
from make_documents import fodp  # noqa: E402


def main():
    for tool in ("soffice", "pdftotext"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed to make these fixtures")
    with tempfile.TemporaryDirectory() as work:
        profile = f"-env:UserInstallation=file://{work}/profile"

        def convert(target, source, outdir):
            subprocess.run(["soffice", profile, "--headless", "--convert-to", target, "--outdir", outdir, source],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(work, "slides.fodp"), "w", encoding="utf-8") as f:
            f.write(fodp())
        convert("pptx:Impress MS PowerPoint 2007 XML", os.path.join(work, "slides.fodp"), work)
        shutil.copy(os.path.join(work, "slides.pptx"), os.path.join(HERE, "slides.pptx"))
        back = os.path.join(work, "back")
        os.mkdir(back)
        shutil.copy(os.path.join(work, "slides.pptx"), os.path.join(back, "slides.pptx"))
        convert("pdf", os.path.join(back, "slides.pptx"), back)
        subprocess.run(["pdftotext", "-layout", os.path.join(back, "slides.pdf"), os.path.join(HERE, "slides.pptx.txt")],
                       check=True)


if __name__ == "__main__":
    main()
