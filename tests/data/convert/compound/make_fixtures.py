#!/usr/bin/env python3
"""Makes the compound-file fixtures of this folder with LibreOffice (run by
hand; the tests do not need LibreOffice).

word97.doc: 120 lines of Japanese and ASCII text saved as Word 97. Its
WordDocument stream is larger than 4096 bytes, so it lies in the big
sectors (not the first directory entry), while the 1Table and the summary
streams are small and kept in the mini stream.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    work = tempfile.mkdtemp()
    try:
        lines = ["第%d行 複合ファイルの試験です。The quick brown fox jumps over the lazy dog." % i
                 for i in range(1, 121)]
        source = os.path.join(work, "word97.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                        "--convert-to", "doc:MS Word 97", "--outdir", work, source], check=True)
        shutil.copy(os.path.join(work, "word97.doc"), os.path.join(HERE, "word97.doc"))
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
