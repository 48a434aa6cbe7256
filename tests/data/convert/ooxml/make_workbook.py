#!/usr/bin/env python3
"""Makes the workbook fixture of this folder with LibreOffice (run by hand;
LibreOffice is not needed by the tests).

The source is the flat spreadsheet of ../excel/make_workbooks.py (Japanese
text, numbers, grouping, yen, percents, dates either side of 2019-05-01 in
Western and era forms, times, formulas with cached values, a second sheet
of two hundred rows, a picture and a text box), saved by LibreOffice as
Office Open XML (mixed.xlsx). LibreOffice's CSV export of every sheet,
cells as shown, is kept beside it as the reference:
mixed-<sheet>.csv in UTF-8.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "excel"))
import make_workbooks  # noqa: E402


def main():
    if not shutil.which("soffice"):
        sys.exit("soffice is needed to make this fixture")
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "mixed.fods"), "w", encoding="utf-8") as f:
            f.write(make_workbooks.mixed_fods())
        make_workbooks.soffice("--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", work,
                               os.path.join(work, "mixed.fods"), cwd=work)
        shutil.copy(os.path.join(work, "mixed.xlsx"), os.path.join(HERE, "mixed.xlsx"))
        make_workbooks.csv_references(HERE, ["mixed.xlsx"], work)


if __name__ == "__main__":
    main()
