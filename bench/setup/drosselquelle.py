#!/usr/bin/python3
"""Serves a folder over plain HTTP on 127.0.0.1 at a fixed total rate, as a link would.

usage: drosselquelle.py ROOT BYTES_PER_SECOND [--je-verbindung] [LOG]

Prints "PORT <n>" on stdout once it listens, then serves until killed. Every body is
sent in 16 KiB pieces drawn from one budget shared by all connections, so parallel
requests share the rate instead of multiplying it. With --je-verbindung each request
gets the rate of its own (a server or path that limits every connection), so eight
parallel fetches move eight times as much. With LOG, each finished request appends
"<start> <end> <bytes> <path>" (monotonic seconds) to that file.

What a real server does and Python's defaults do not, so the figures measure the
client and not this script: TCP_NODELAY (a small body after its header waited for the
client's delayed acknowledgement, about 4 ms per small file) and a listen backlog of 128
(the default 5 dropped the SYNs of a client opening eight connections at once, each
dropped one retried after a whole second).
"""
import http.server
import os
import socket
import socketserver
import sys
import threading
import time

wurzel = os.path.abspath(sys.argv[1])
rate = float(sys.argv[2])
rest = sys.argv[3:]
je_verbindung = "--je-verbindung" in rest
rest = [a for a in rest if a != "--je-verbindung"]
protokoll = rest[0] if rest else None
STUECK = 16384
sperre = threading.Lock()
frei_ab = [time.monotonic()]


def warte(n, eigenes):
    """Waits until `n` more bytes fit the budget: the shared one, or the request's own
    (`eigenes`, the time from which its next bytes may go)."""
    if je_verbindung:
        start = max(eigenes[0], time.monotonic())
        eigenes[0] = start + n / rate
        time.sleep(max(0.0, start - time.monotonic()))
        return
    with sperre:
        jetzt = time.monotonic()
        start = max(frei_ab[0], jetzt)
        frei_ab[0] = start + n / rate
    if start > jetzt:
        time.sleep(start - jetzt)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, *args):
        pass

    def do_GET(self):
        pfad = os.path.normpath(os.path.join(wurzel, self.path.split("?", 1)[0].lstrip("/")))
        if not pfad.startswith(wurzel + os.sep) or not os.path.isfile(pfad):
            body = b"nicht da"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        with open(pfad, "rb") as f:
            daten = f.read()
        beginn = time.monotonic()
        self.send_response(200)
        self.send_header("Content-Length", str(len(daten)))
        self.end_headers()
        eigenes = [beginn]
        try:
            for i in range(0, len(daten), STUECK):
                teil = daten[i:i + STUECK]
                warte(len(teil), eigenes)
                self.wfile.write(teil)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            return
        if protokoll:
            with sperre, open(protokoll, "a", encoding="utf-8") as p:
                p.write("%.6f %.6f %d %s\n" % (beginn, time.monotonic(), len(daten), self.path))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128


server = Server(("127.0.0.1", 0), Handler)
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
