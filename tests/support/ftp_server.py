#!/usr/bin/python3
"""An FTP server for tests, on 127.0.0.1 and a port the system picks.

Started by server_process.cpp, whose arguments server_process.py reads: it
writes its port to --port-file once it listens and dies with the test that
started it. A named account has full
rights on --root; --anonymous adds a read-only anonymous login on the same
folder. Failed log-ins answer at once and idle clients are dropped soon, so
tests do not wait. --cp932 makes the names on the wire CP932 bytes (the
files on disk keep their UTF-8 names), as an old Japanese server sends
them; --no-mlsd refuses MLSD and MLST as unknown commands, as servers
without RFC 3659 do. --listing FILE answers every LIST and MLSD with the
bytes of FILE instead of the folder's entries, so a test can serve names
no file system holds (NUL bytes, control bytes) or a listing of any size;
--endless-listing repeats those bytes without end; --listing-folder NAME
keeps them to the listings of the folders of that name, the others list
their entries. --rate limits every
data transfer to that many bytes a second (passive only: pyftpdlib's
throttled data channel fails in active mode). Stops on SIGTERM.
"""
import argparse
import logging
import os

from pyftpdlib import handlers
from pyftpdlib.handlers import ThrottledDTPHandler
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.servers import FTPServer

import server_process


def recode(line):
    return line.decode("utf8", "surrogateescape").encode("cp932", "replace")


class Cp932FS(AbstractedFS):
    def format_list(self, *args, **kwargs):
        for line in super().format_list(*args, **kwargs):
            yield recode(line)

    def format_mlsx(self, *args, **kwargs):
        for line in super().format_mlsx(*args, **kwargs):
            yield recode(line)


def canned_fs(base, path, endless, folder):
    """A file system whose listings (of the folders named `folder`, or all)
    are the bytes of `path`, in chunks."""
    with open(path, "rb") as f:
        data = f.read()
    chunks = [data[at:at + 4096] for at in range(0, len(data), 4096)]

    def listing():
        while chunks:
            yield from chunks
            if not endless:
                return

    def canned(basedir):
        return not folder or os.path.basename(os.path.normpath(basedir)) == folder

    class CannedFS(base):
        def format_list(self, basedir, *args, **kwargs):
            if not canned(basedir):
                return super().format_list(basedir, *args, **kwargs)
            return listing()

        def format_mlsx(self, basedir, *args, **kwargs):
            if not canned(basedir):
                return super().format_mlsx(basedir, *args, **kwargs)
            return listing()

    return CannedFS


class Cp932Handler(handlers.FTPHandler):
    abstracted_fs = Cp932FS

    def decode(self, data):
        return data.decode("cp932", self.unicode_errors)

    def push(self, text):
        handlers.asynchat.async_chat.push(self, text.encode("cp932", "replace"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    server_process.add_arguments(parser)
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--anonymous", action="store_true")
    parser.add_argument("--cp932", action="store_true")
    parser.add_argument("--no-mlsd", action="store_true")
    parser.add_argument("--idle-timeout", type=float, default=30)
    parser.add_argument("--listing")
    parser.add_argument("--endless-listing", action="store_true")
    parser.add_argument("--listing-folder", default="")
    parser.add_argument("--rate", type=int, default=0)
    args = parser.parse_args()
    server_process.die_with_parent(args.parent_pid)

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    if args.anonymous:
        authorizer.add_anonymous(args.root)

    base = Cp932Handler if args.cp932 else handlers.FTPHandler

    class Handler(base):
        pass

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.05
    Handler.timeout = args.idle_timeout
    Handler.banner = "test server ready"
    if args.listing:
        Handler.abstracted_fs = canned_fs(base.abstracted_fs, args.listing, args.endless_listing,
                                           args.listing_folder)
    if args.rate:
        class Throttled(ThrottledDTPHandler):
            write_limit = args.rate

        Handler.dtp_handler = Throttled
    if args.no_mlsd:
        Handler.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in ("MLSD", "MLST")}

    server = FTPServer(("127.0.0.1", 0), Handler)
    server_process.write_port_file(args.port_file, server.address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
