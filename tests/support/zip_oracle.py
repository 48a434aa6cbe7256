"""python3's zipfile as an independent ZIP writer and reader for the tests.

  zip_oracle.py write OUT KIND NAMEHEX DATAHEX [KIND NAMEHEX DATAHEX ...]
      KIND is stored, deflated or folder; names and data are hex, the
      names UTF-8 (zipfile marks non-ASCII names as such). Every entry
      gets the date 2024-05-06 07:08:10.
  zip_oracle.py read IN
      checks every entry's CRC-32 (exit 1 on a bad one) and prints one
      line per entry, tab-separated: NAMEHEX DATAHEX Y-M-D-H-M-S
  zip_oracle.py info IN
      one line per entry, tab-separated, as the central directory gives
      them: NAMEHEX METHOD SIZE CRC EXTERNAL_ATTRIBUTES
"""
import sys
import zipfile

KINDS = {"stored": zipfile.ZIP_STORED, "deflated": zipfile.ZIP_DEFLATED, "folder": zipfile.ZIP_STORED}


def write(out, specs):
    with zipfile.ZipFile(out, "w") as archive:
        for kind, name_hex, data_hex in zip(specs[0::3], specs[1::3], specs[2::3]):
            info = zipfile.ZipInfo(bytes.fromhex(name_hex).decode("utf-8"), (2024, 5, 6, 7, 8, 10))
            info.compress_type = KINDS[kind]
            if kind == "folder":
                info.external_attr = 0o40755 << 16 | 0x10
            archive.writestr(info, bytes.fromhex(data_hex))


def read(path):
    with zipfile.ZipFile(path) as archive:
        if archive.testzip() is not None:
            sys.exit(1)
        for info in archive.infolist():
            stamp = "-".join(str(field) for field in info.date_time)
            name = info.orig_filename.encode("cp437" if info.flag_bits & 0x800 == 0 else "utf-8")
            print(name.hex(), archive.read(info).hex(), stamp, sep="\t")


def info(path):
    with zipfile.ZipFile(path) as archive:
        for entry in archive.infolist():
            name = entry.orig_filename.encode("cp437" if entry.flag_bits & 0x800 == 0 else "utf-8")
            print(name.hex(), entry.compress_type, entry.file_size, entry.CRC, entry.external_attr, sep="\t")


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3:])
    elif sys.argv[1] == "info":
        info(sys.argv[2])
    else:
        read(sys.argv[2])
