#!/usr/bin/env python3
"""Serves the browser build's site (web/make-site.py) on the loopback.

  serve.py DIR [--port N] [--bind ADDRESS]

Port 0 takes a free one. The first line written is "serving http://HOST:PORT/".
A file is handed out from its precompressed copy when the browser accepts
that encoding (FILE.br, else FILE.gz), with Content-Encoding and Vary set.
Files with a content hash in their name are cached for a year, unchanged
for good; the page, the service worker and anything else are checked with
the server on every use (no-cache), so a new release is seen at once.
"""
import argparse
import http.server
import os
import re
import sys
from urllib.parse import unquote, urlsplit

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.ogg': 'audio/ogg',
    '.mp4': 'video/mp4',
    '.txt': 'text/plain; charset=utf-8',
}
HASHED = re.compile(r'\.[0-9a-f]{10}\.[A-Za-z0-9]+$')


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    protocol_version = 'HTTP/1.1'

    def log_message(self, fmt, *args):
        if os.environ.get('QS_SERVE_LOG'):
            super().log_message(fmt, *args)

    def resolve(self):
        path = unquote(urlsplit(self.path).path)
        if path.endswith('/'):
            path += 'index.html'
        full = os.path.realpath(os.path.join(self.root, path.lstrip('/')))
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.respond(False)

    def do_GET(self):
        self.respond(True)

    def respond(self, body):
        full = self.resolve()
        if not full or full.endswith(('.br', '.gz')):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        accepted = {e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')}
        send, encoding = full, None
        for enc, ext in (('br', '.br'), ('gzip', '.gz')):
            if enc in accepted and os.path.isfile(full + ext):
                send, encoding = full + ext, enc
                break
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(full)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(os.path.getsize(send)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if os.path.isfile(full + '.br') or os.path.isfile(full + '.gz'):
            self.send_header('Vary', 'Accept-Encoding')
        if HASHED.search(os.path.basename(full)):
            self.send_header('Cache-Control', 'public, max-age=31536000, immutable')
        else:
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if body:
            with open(send, 'rb') as f:
                try:
                    self.wfile.write(f.read())
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the browser stopped reading (a reload, a closed tab)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def main():
    p = argparse.ArgumentParser(description='Serves the browser build\'s site.')
    p.add_argument('dir')
    p.add_argument('--port', type=int, default=8080)
    p.add_argument('--bind', default='127.0.0.1')
    a = p.parse_args()
    Handler.root = a.dir
    server = Server((a.bind, a.port), Handler)
    print(f'serving http://{a.bind}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
