"""What the test servers share with server_process.cpp, which starts them:
the port file, and dying with the test that started them."""
import ctypes
import os
import signal
import sys

PR_SET_PDEATHSIG = 1


def die_with_parent(parent_pid):
    """A test killed before its destructor ran must not leave a server
    behind: the kernel sends SIGTERM when the parent goes, and a parent
    already gone before this call ends the server here."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    if os.getppid() != parent_pid:
        sys.exit(1)


def write_port_file(path, port):
    """Written whole, then renamed, so the poller never reads half a number."""
    temporary = path + ".tmp"
    with open(temporary, "w") as f:
        f.write("%d\n" % port)
    os.rename(temporary, path)


def add_arguments(parser):
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent-pid", type=int, required=True)
