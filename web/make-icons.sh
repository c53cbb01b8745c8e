#!/usr/bin/env bash
# Draws the page's icons with tools/icon (qs_icon, from a desktop build) into
# web/icons/: 192 and 512 px, and a 512 px maskable one for launchers that
# cut their own shape. qs_icon writes its PNGs uncompressed; they are
# deflated here (the icons are part of the offline copy).
#   web/make-icons.sh [BUILD_DIR]      (default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${1:-$root/build}/tools/icon/qs_icon"
out="$root/web/icons"
mkdir -p "$out"
"$tool" 192 "$out/icon-192.png"
"$tool" 512 "$out/icon-512.png"
"$tool" 512 "$out/icon-maskable-512.png" --maskable
python3 - "$out"/*.png <<'PY'
import struct, sys, zlib
for name in sys.argv[1:]:
    data = open(name, 'rb').read()
    pos, chunks, idat = 8, [], b''
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IDAT':
            idat += body
        else:
            chunks.append((kind, body))
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    out = data[:8]
    for kind, body in chunks:
        if kind == b'IEND':
            out += chunk(b'IDAT', zlib.compress(zlib.decompress(idat), 9))
        out += chunk(kind, body)
    open(name, 'wb').write(out)
PY
