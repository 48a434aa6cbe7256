#!/usr/bin/python3
"""An HTTP server for tests serving --root on 127.0.0.1 and a port the
system picks, started by server_process.cpp (see server_process.py). It is python's own file server: "/dir" is redirected to "/dir/", a missing
file gets a 404 page. A path given with --broken answers 200 with a
Content-Length of 100,000 and then breaks off after 1,000 bytes, as a
server dying mid-transfer does. Stops on SIGTERM.
"""
import argparse
import functools
import http.server

import server_process


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    broken_paths = ()

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path not in self.broken_paths:
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.write(b"x" * 1000)
        self.wfile.flush()
        self.close_connection = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--broken", action="append", default=[])
    server_process.add_arguments(parser)
    args = parser.parse_args()
    server_process.die_with_parent(args.parent_pid)

    QuietHandler.broken_paths = tuple(args.broken)
    handler = functools.partial(QuietHandler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server_process.write_port_file(args.port_file, server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
