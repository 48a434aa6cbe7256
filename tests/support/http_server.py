#!/usr/bin/python3
"""An HTTP server for tests serving --root on 127.0.0.1 and a port the
system picks, started by server_process.cpp (see server_process.py). It is python's own file server: "/dir" is redirected to "/dir/", a missing
file gets a 404 page. Stops on SIGTERM.
"""
import argparse
import functools
import http.server

import server_process


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    server_process.add_arguments(parser)
    args = parser.parse_args()
    server_process.die_with_parent(args.parent_pid)

    handler = functools.partial(QuietHandler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server_process.write_port_file(args.port_file, server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
