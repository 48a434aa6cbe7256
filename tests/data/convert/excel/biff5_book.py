"""A small Excel 5.0/95 (BIFF5) workbook writer for the fixtures: the form
real Japanese workbooks of that time have (8-bit CP932 strings, code page
932), for the stream "Book" of a compound file. LibreOffice reads these
files back for the CSV references, so the references come from an
independent reader."""
import struct

CELL_XF = 15  # the default cell XF, after the fifteen style XFs


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def cp932(s):
    return s.encode("cp932")


class Sheet:
    def __init__(self, name):
        self.name = name
        self.records = []
        self.rows = 0
        self.cols = 0

    def _at(self, row, col):
        self.rows = max(self.rows, row + 1)
        self.cols = max(self.cols, col + 1)

    def text(self, row, col, s, xf=CELL_XF):
        self._at(row, col)
        b = cp932(s)
        self.records.append(record(0x0204, struct.pack("<HHHH", row, col, xf, len(b)) + b))

    def number(self, row, col, value, xf=CELL_XF):
        self._at(row, col)
        self.records.append(record(0x0203, struct.pack("<HHHd", row, col, xf, value)))

    def rk_integer(self, row, col, value, xf=CELL_XF):
        self._at(row, col)
        self.records.append(record(0x027E, struct.pack("<HHHi", row, col, xf, (value << 2) | 2)))

    def formula(self, row, col, tokens, value, xf=CELL_XF):
        """A formula with its cached number, or with a cached string when
        `value` is a str (the result bytes then mark a string and a STRING
        record follows)."""
        self._at(row, col)
        result = struct.pack("<d", value) if not isinstance(value, str) else b"\x00" * 6 + b"\xff\xff"
        self.records.append(record(0x0006, struct.pack("<HHH", row, col, xf) + result
                                   + struct.pack("<HIH", 0, 0, len(tokens)) + tokens))
        if isinstance(value, str):
            b = cp932(value)
            self.records.append(record(0x0207, struct.pack("<H", len(b)) + b))

    def stream(self):
        bof = record(0x0809, struct.pack("<HHHH", 0x0500, 0x0010, 0x0DBB, 0x07CC))
        dims = record(0x0000, struct.pack("<HHHHH", 0, self.rows, 0, self.cols, 0))
        return bof + dims + b"".join(self.records) + record(0x000A)


def workbook_stream(formats, xf_formats, sheets):
    """`formats`: (index, text) of the FORMAT records; `xf_formats`: the
    format index of each cell XF from CELL_XF on."""
    globals_ = [record(0x0809, struct.pack("<HHHH", 0x0500, 0x0005, 0x0DBB, 0x07CC)),
                record(0x0042, struct.pack("<H", 932))]
    font = struct.pack("<HHHH", 200, 0, 0x7FFF, 400) + b"\x00\x00\x00\x00"
    name = cp932("ＭＳ Ｐゴシック")
    for _ in range(4):
        globals_.append(record(0x0031, font[:4] + struct.pack("<HH", 0x7FFF, 400) + b"\x00\x00\x80\x00"
                               + bytes([len(name)]) + name))
    for index, text in formats:
        b = cp932(text)
        globals_.append(record(0x041E, struct.pack("<H", index) + bytes([len(b)]) + b))
    style_xf = struct.pack("<HHHHHHHH", 0, 0, 0xFFF5, 0x20, 0, 0, 0, 0)
    for _ in range(15):
        globals_.append(record(0x00E0, style_xf))
    for fmt in [0] + list(xf_formats):
        globals_.append(record(0x00E0, struct.pack("<HHHHHHHH", 0, fmt, 0x0001, 0x20, 0, 0, 0, 0)))
    bound_at = []
    for sheet in sheets:
        bound_at.append(sum(len(r) for r in globals_))
        b = cp932(sheet.name)
        globals_.append(record(0x0085, struct.pack("<IBB", 0, 0, 0) + bytes([len(b)]) + b))
    globals_.append(record(0x000A))
    head = b"".join(globals_)
    bodies, pos = [], len(head)
    patched = bytearray(head)
    for at, sheet in zip(bound_at, sheets):
        struct.pack_into("<I", patched, at + 4, pos)
        body = sheet.stream()
        bodies.append(body)
        pos += len(body)
    return bytes(patched) + b"".join(bodies)
