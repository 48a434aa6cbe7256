#!/usr/bin/python3
# Makes the ZIP archives of Japanese names in this folder, once; the tests
# only read them. Each holds the same tree:
#   メモ.txt "three\n", 資料/ (a folder entry), 資料/表.txt "one\n", 資料/予定.txt "two\n"
# stored the way one kind of archiver stores names:
#   infozip_c_utf8.zip    Info-ZIP zip in the C.UTF-8 locale: UTF-8 names, no flag, no Unicode path field
#   infozip_en_utf8.zip   Info-ZIP zip in en_US.UTF-8 (the one locale it checks for): UTF-8 names, flag set
#   python_utf8.zip       python's zipfile: UTF-8 names, flag set
#   cp932_windows.zip     CP932 names, no flag, made on a FAT system, as Japanese Windows archivers write
#   unicode_path.zip      Info-ZIP's form where a name is outside the local character set: the
#                         stored name escaped ("#Uxxxx"), the UTF-8 name in a Unicode path field
#                         (0x7075) with the stored name's CRC-32; its last entry's field belongs to
#                         an older stored name (a rename by a tool that knows no such field), so
#                         its stored name (CP932 "資料/renamed.txt") counts
# Needs zip and localedef (libc-bin), run from this folder.
import os
import shutil
import struct
import subprocess
import tempfile
import zipfile
import zlib

TREE = [("メモ.txt", b"three\n"), ("資料/", None), ("資料/表.txt", b"one\n"), ("資料/予定.txt", b"two\n")]
HERE = os.path.dirname(os.path.abspath(__file__))
DATE = (2024, 5, 6, 7, 8, 10)


def write_tree(root):
    for name, data in TREE:
        path = os.path.join(root, name)
        if data is None:
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as f:
                f.write(data)


def info_zip(target, env):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root)
        for name, _ in TREE:
            stamp = 1714979290
            os.utime(os.path.join(root, name), (stamp, stamp))
        out = os.path.join(HERE, target)
        if os.path.exists(out):
            os.remove(out)
        subprocess.run(["zip", "-q", "-X", out, "メモ.txt", "資料/", "資料/表.txt", "資料/予定.txt"],
                       cwd=root, env=env, check=True)


class StoredName(zipfile.ZipInfo):
    """An entry whose name bytes are given as they are stored, without the UTF-8 flag."""
    __slots__ = ("stored",)

    def _encodeFilenameFlags(self):
        return self.stored, self.flag_bits


def python_zip(target, encode, create_system, extra=lambda name, stored: b""):
    with zipfile.ZipFile(os.path.join(HERE, target), "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in TREE:
            stored = encode(name)
            if stored == name.encode("utf-8"):
                info = zipfile.ZipInfo(name, DATE)  # zipfile flags a non-ASCII name as UTF-8
            else:
                info = StoredName(stored.decode("latin-1"), DATE)
                info.stored = stored
            info.create_system = create_system
            info.extra = extra(name, stored)
            if data is None:
                info.external_attr = 0o40755 << 16 | 0x10
                z.writestr(info, b"")
            else:
                z.writestr(info, data, zipfile.ZIP_DEFLATED)


def escaped(name):
    return "".join(c if ord(c) < 0x80 else "#U%04x" % ord(c) for c in name).encode("ascii")


def unicode_path_field(name, stored):
    if name == TREE[-1][0]:
        stored, name = b"#U4e88#U5b9a.txt", name  # the field of the name before the rename
    field = struct.pack("<BI", 1, zlib.crc32(stored)) + name.encode("utf-8")
    return struct.pack("<HH", 0x7075, len(field)) + field


def renamed_last(encode):
    return lambda name: "資料/renamed.txt".encode("cp932") if name == TREE[-1][0] else encode(name)


def main():
    env = dict(os.environ, LC_ALL="C.UTF-8")
    info_zip("infozip_c_utf8.zip", env)
    with tempfile.TemporaryDirectory() as locales:
        subprocess.run(["localedef", "-i", "en_US", "-f", "UTF-8", os.path.join(locales, "en_US.UTF-8")], check=True)
        info_zip("infozip_en_utf8.zip", dict(os.environ, LOCPATH=locales, LC_ALL="en_US.UTF-8"))
    python_zip("python_utf8.zip", lambda n: n.encode("utf-8"), 3)
    python_zip("cp932_windows.zip", lambda n: n.encode("cp932"), 0)
    python_zip("unicode_path.zip", renamed_last(escaped), 0, unicode_path_field)


if __name__ == "__main__":
    main()
