"""A compound-file writer for fixtures (version 3, 512-byte sectors): nested
storages and streams, streams below 4,096 bytes in the mini-stream as the
format asks. Siblings are chained through their right links in name order,
a valid (if unbalanced) tree."""
import struct

SECTOR = 512
MINI = 64
CUTOFF = 4096
END, FREE, FATSECT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
NONE = 0xFFFFFFFF


def _key(name):
    return (len(name), name.upper())


class Storage:
    def __init__(self, name):
        self.name = name
        self.children = []

    def storage(self, name):
        s = Storage(name)
        self.children.append(s)
        return s

    def stream(self, name, data):
        self.children.append((name, bytes(data)))


def write(root):
    """The file image of `root` (a Storage named "Root Entry")."""
    entries = []  # [name, kind, data or None, children indexes]

    def add(node):
        index = len(entries)
        if isinstance(node, Storage):
            entries.append([node.name, 1 if index else 5, None, []])
            kids = [add(c) for c in sorted(node.children, key=lambda c: _key(c.name if isinstance(c, Storage) else c[0]))]
            entries[index][3] = kids
        else:
            entries.append([node[0], 2, node[1], []])
        return index
    add(root)

    sectors = []  # lists of 512-byte sectors
    fat = []

    def place(data, into_fat=True):
        count = max(1, (len(data) + SECTOR - 1) // SECTOR)
        start = len(sectors)
        for i in range(count):
            sectors.append(data[i * SECTOR:(i + 1) * SECTOR].ljust(SECTOR, b"\0"))
            fat.append(start + i + 1 if i + 1 < count else END)
        return start

    mini, minifat = bytearray(), []
    starts, sizes = {}, {}
    for i, (name, kind, data, _) in enumerate(entries):
        if kind != 2:
            continue
        sizes[i] = len(data)
        if len(data) < CUTOFF:
            first = len(mini) // MINI
            count = max(1, (len(data) + MINI - 1) // MINI)
            mini += data.ljust(count * MINI, b"\0")
            minifat += [first + k + 1 if k + 1 < count else END for k in range(count)]
            starts[i] = first if data else END
            if not data:
                mini = mini[:first * MINI]
                minifat = minifat[:first]
        else:
            starts[i] = place(data)
    root_start = place(bytes(mini)) if mini else END
    minifat_start = place(struct.pack(f"<{len(minifat)}I", *minifat)) if minifat else END
    minifat_count = (len(minifat) * 4 + SECTOR - 1) // SECTOR

    directory = bytearray()
    links = {i: [NONE, NONE, NONE] for i in range(len(entries))}
    for i, (_, _, _, kids) in enumerate(entries):
        if kids:
            links[i][2] = kids[0]
            for a, b in zip(kids, kids[1:]):
                links[a][1] = b
    for i, (name, kind, data, _) in enumerate(entries):
        e = bytearray(128)
        n = name.encode("utf-16-le") + b"\0\0"
        e[:len(n)] = n
        struct.pack_into("<HBB", e, 64, len(n), kind, 1)
        struct.pack_into("<III", e, 68, *links[i])
        start, size = (root_start, len(mini)) if kind == 5 else (starts.get(i, 0), sizes.get(i, 0))
        struct.pack_into("<II", e, 116, start if kind != 1 else 0, size)
        directory += e
    while len(directory) % SECTOR:
        directory += bytearray(128)
    dir_start = place(bytes(directory))

    # FAT sectors last: each covers 128 entries, itself included.
    fat_count = 1
    while (len(sectors) + fat_count) > fat_count * 128:
        fat_count += 1
    fat_start = len(sectors)
    fat += [FATSECT] * fat_count
    fat += [FREE] * (fat_count * 128 - len(fat))
    assert fat_count <= 109
    for k in range(fat_count):
        sectors.append(struct.pack("<128I", *fat[k * 128:(k + 1) * 128]))

    header = bytearray(SECTOR)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<I", header, 0x2C, fat_count)
    struct.pack_into("<I", header, 0x30, dir_start)
    struct.pack_into("<I", header, 0x38, CUTOFF)
    struct.pack_into("<IIII", header, 0x3C, minifat_start, minifat_count, END, 0)
    struct.pack_into("<109I", header, 0x4C, *([fat_start + k for k in range(fat_count)] + [FREE] * (109 - fat_count)))
    return bytes(header) + b"".join(sectors)
