#!/usr/bin/python3
"""HTTPS test server for the update source tests.

usage: https_server.py CERT KEY ROOT
Serves the files below ROOT and a few endpoints that misbehave on purpose. Prints
"PORT <n>" on stdout once it listens on 127.0.0.1, then serves until killed.

  /status/<code>/...   answers with that status
  /kurz                Content-Length 100, sends 50 bytes and closes
  /ohnelaenge          no Content-Length, body until the connection closes
  /haengt              Content-Length 100, sends 10 bytes, then stalls
  /umleitung/<ziel>    302 to the rest of the path with "://" restored (http:/x -> http://x)
  /nach-https/<pfad>   302 to https://127.0.0.1:<port>/<pfad>

ROOT/verhalten.json, read on every request, maps request paths (as "/a/b") to a way
of misbehaving while serving that file:
  "endlos"    no Content-Length, the file and then bytes without end
  "gross"     the file and one more MiB, with that Content-Length
  "tropf"     the file's Content-Length, one byte every half second
  "langsam"   the file's Content-Length, 2 KiB every half second (4 KiB/s)
"""
import http.server
import json
import os
import socketserver
import ssl
import sys
import time

cert, key, wurzel = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def antworte(self, status, body=b"", kopf=None):
        self.send_response(status)
        for k, v in (kopf or {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def verhalten(self, pfad):
        try:
            with open(os.path.join(wurzel, "verhalten.json"), encoding="utf-8") as f:
                return json.load(f).get(pfad)
        except (OSError, ValueError):
            return None

    def sende(self, art, inhalt):
        self.send_response(200)
        if art == "endlos":
            self.send_header("Connection", "close")
        elif art == "gross":
            self.send_header("Content-Length", str(len(inhalt) + (1 << 20)))
        else:
            self.send_header("Content-Length", str(len(inhalt)))
        self.end_headers()
        self.close_connection = True
        try:
            if art == "endlos":
                self.wfile.write(inhalt)
                stueck = b"e" * (256 * 1024)
                for _ in range(8192):  # 2 GiB, far beyond every limit of the client
                    self.wfile.write(stueck)
            elif art == "gross":
                self.wfile.write(inhalt + b"g" * (1 << 20))
            else:
                schritt = 1 if art == "tropf" else 2048
                for i in range(0, len(inhalt), schritt):
                    self.wfile.write(inhalt[i:i + schritt])
                    self.wfile.flush()
                    time.sleep(0.5)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass

    def do_GET(self):
        pfad = self.path.split("?", 1)[0]
        art = self.verhalten(pfad)
        if art:
            datei = os.path.normpath(os.path.join(wurzel, pfad.lstrip("/")))
            with open(datei, "rb") as f:
                self.sende(art, f.read())
            return
        if pfad.startswith("/status/"):
            code = int(pfad.split("/")[2])
            self.antworte(code, b"Fehlerseite")
        elif pfad == "/kurz":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"x" * 50)
            self.wfile.flush()
            self.close_connection = True
        elif pfad == "/ohnelaenge":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"y" * 70)
            self.wfile.flush()
            self.close_connection = True
        elif pfad == "/haengt":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"z" * 10)
            self.wfile.flush()
            time.sleep(30)
            self.close_connection = True
        elif pfad.startswith("/umleitung/"):
            ziel = pfad[len("/umleitung/"):].replace(":/", "://", 1)
            self.antworte(302, b"", {"Location": ziel})
        elif pfad.startswith("/nach-https/"):
            rest = pfad[len("/nach-https/"):]
            self.antworte(302, b"", {"Location": "https://127.0.0.1:%d/%s" % (port, rest)})
        else:
            datei = os.path.normpath(os.path.join(wurzel, pfad.lstrip("/")))
            if not datei.startswith(os.path.abspath(wurzel)) or not os.path.isfile(datei):
                self.antworte(404, b"nicht da")
                return
            with open(datei, "rb") as f:
                self.antworte(200, f.read(), {"Content-Type": "application/json; charset=utf-8"})


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
port = server.server_address[1]
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
server.socket = ctx.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
print("PORT %d" % port, flush=True)
server.serve_forever()
