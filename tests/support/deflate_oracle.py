"""python3's zlib as the independent deflate encoder of the tests.

  deflate_oracle.py IN OUT LEVEL STRATEGY CHUNK
      writes the raw deflate stream (no zlib header) of the file IN to OUT
      at LEVEL (0 makes stored blocks) with STRATEGY (default, fixed,
      filtered, huffman or rle); CHUNK above 0 adds a sync flush (an empty
      stored block) after every CHUNK bytes of input.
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


if __name__ == "__main__":
    main(*sys.argv[1:6])
