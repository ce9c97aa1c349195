#!/usr/bin/python3
"""A small HTTP server on 127.0.0.1 for revocation-list tests.

  sperrserver.py --ordner DIR
Binds a free port, prints it as the first line on standard output and serves until it
is killed or its standard input closes:
  /crl/<datei>[?…]     the file DIR/<datei> (the query only makes another address)
  /status/<code>       an empty answer with that status
  /langsam             waits 5 s before answering
  /gross, /genau       16 MiB + 1 and exactly 16 MiB with Content-Length
  /gross_ohne_laenge   16 MiB + 1 without Content-Length (connection close)
  /umleitung/<pfad>    302 to /<pfad>;  /umleitung_ftp: 302 to an ftp:// address
  /zaehler?<pfad>      how often <pfad> (with its query) was asked for
"""

import argparse
import http.server
import os
import sys
import threading
import time
import urllib.parse

GRENZE = 16 * 1024 * 1024


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--ordner", required=True)
    args = a.parse_args()
    zaehler = {}
    sperre = threading.Lock()

    class Bearbeiter(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def antworte(self, status, daten=b"", laenge=True):
            self.send_response(status)
            if laenge:
                self.send_header("Content-Length", str(len(daten)))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            try:
                self.wfile.write(daten)
            except (BrokenPipeError, ConnectionResetError):
                pass

        def do_GET(self):
            pfad = self.path
            if pfad.startswith("/zaehler?"):
                ziel = urllib.parse.unquote(pfad[len("/zaehler?"):])
                with sperre:
                    n = zaehler.get(ziel, 0)
                return self.antworte(200, str(n).encode())
            with sperre:
                zaehler[pfad] = zaehler.get(pfad, 0) + 1
            teil = urllib.parse.urlsplit(pfad).path
            if teil.startswith("/crl/"):
                datei = os.path.join(args.ordner, os.path.basename(teil))
                if not os.path.isfile(datei):
                    return self.antworte(404)
                with open(datei, "rb") as f:
                    return self.antworte(200, f.read())
            if teil.startswith("/status/"):
                return self.antworte(int(teil[len("/status/"):]))
            if teil == "/langsam":
                time.sleep(5)
                return self.antworte(200, b"zu spaet")
            if teil == "/gross":
                return self.antworte(200, bytes(GRENZE + 1))
            if teil == "/genau":
                return self.antworte(200, bytes(GRENZE))
            if teil == "/gross_ohne_laenge":
                return self.antworte(200, bytes(GRENZE + 1), laenge=False)
            if teil.startswith("/umleitung/"):
                self.send_response(302)
                self.send_header("Location", "/" + pfad[len("/umleitung/"):])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            if teil == "/umleitung_ftp":
                self.send_response(302)
                self.send_header("Location", "ftp://127.0.0.1/gut.crl")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            return self.antworte(404)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Bearbeiter)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with its parent: a closed standard input means the test process is gone.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
