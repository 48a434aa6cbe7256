"""python3's zlib as the independent deflate encoder of the tests.

  deflate_oracle.py IN OUT LEVEL STRATEGY CHUNK
      writes the raw deflate stream (no zlib header) of the file IN to OUT
      at LEVEL (0 makes stored blocks) with STRATEGY (default, fixed,
      filtered, huffman or rle); CHUNK above 0 adds a sync flush (an empty
      stored block) after every CHUNK bytes of input.
  deflate_oracle.py inflate IN OUT
      decodes the raw deflate stream IN into OUT; exit 1 when zlib rejects
      it or it ends before its final block.
"""
import sys
import zlib

STRATEGIES = {"default": zlib.Z_DEFAULT_STRATEGY, "fixed": zlib.Z_FIXED, "filtered": zlib.Z_FILTERED,
              "huffman": zlib.Z_HUFFMAN_ONLY, "rle": zlib.Z_RLE}


def main(source, target, level, strategy, chunk):
    data = open(source, "rb").read()
    encoder = zlib.compressobj(int(level), zlib.DEFLATED, -15, 8, STRATEGIES[strategy])
    size = int(chunk) or max(len(data), 1)
    out = b""
    for at in range(0, len(data), size):
        out += encoder.compress(data[at:at + size])
        if int(chunk):
            out += encoder.flush(zlib.Z_SYNC_FLUSH)
    out += encoder.flush()
    open(target, "wb").write(out)


def inflate(source, target):
    decoder = zlib.decompressobj(-15)
    try:
        out = decoder.decompress(open(source, "rb").read()) + decoder.flush()
    except zlib.error:
        sys.exit(1)
    if not decoder.eof:
        sys.exit(1)
    open(target, "wb").write(out)


if __name__ == "__main__":
    if sys.argv[1] == "inflate":
        inflate(sys.argv[2], sys.argv[3])
    else:
        main(*sys.argv[1:6])
