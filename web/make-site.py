#!/usr/bin/env python3
"""Puts the browser build's files together as the site a server hands out.

  make-site.py BUILD_DIR WEB_DIR MUSIC_DIR OUT_DIR

BUILD_DIR holds quillsong.js, .wasm and .data (the first frame's files);
WEB_DIR the page, the service worker and the icons; MUSIC_DIR the music
tracks as the page fetches them after the first frame (audio/music/...).
Every file but index.html and sw.js gets its content's hash in its name, so
a browser or a cache can keep it for good; the page and the worker are
filled in with those names and the release (a hash of them all). Each file
is also written brotli- and gzip-compressed beside itself (.br, .gz) for a
server that hands out precompressed files (web/serve.py).
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the page and the worker may name: these and the music.
FIRST_LOAD = ['quillsong.js', 'quillsong.wasm', 'quillsong.data']
ICONS = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png']
# Already compressed (Ogg): a second compression only costs time.
NOT_COMPRESSED = {'.ogg', '.png', '.br', '.gz'}


def hashed_name(path, name):
    with open(path, 'rb') as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:10]
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest}{ext}'


def precompress(path):
    with open(path, 'rb') as f:
        data = f.read()
    with open(path + '.gz', 'wb') as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    brotli = shutil.which('brotli')
    if brotli:
        subprocess.run([brotli, '--force', '--best', '--output=' + path + '.br', path], check=True)
    else:
        print('make-site: no brotli command (apt-get install brotli); only gzip copies made', file=sys.stderr)


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    build, web, music, out = sys.argv[1:]
    tmp = out + '.tmp'
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(os.path.join(tmp, 'music'))
    names = {}

    def place(src, name, folder=''):
        target = hashed_name(src, name)
        rel = folder + target
        shutil.copyfile(src, os.path.join(tmp, rel))
        names[name] = rel
        return rel

    for f in FIRST_LOAD:
        place(os.path.join(build, f), f)
    for f in ICONS:
        place(os.path.join(web, 'icons', f), f)

    late = []
    if os.path.isdir(music):
        for f in sorted(os.listdir(music)):
            if f.endswith('.ogg'):
                late.append({'path': 'audio/music/' + f, 'url': place(os.path.join(music, f), f, 'music/')})

    with open(os.path.join(web, 'manifest.webmanifest')) as f:
        manifest = json.load(f)
    for icon in manifest.get('icons', []):
        icon['src'] = names[icon['src']]
    manifest_path = os.path.join(tmp, 'manifest.webmanifest')
    with open(manifest_path, 'w') as f:
        json.dump(manifest, f, indent=1)
    rel = hashed_name(manifest_path, 'manifest.webmanifest')
    os.rename(manifest_path, os.path.join(tmp, rel))
    names['manifest.webmanifest'] = rel

    with open(os.path.join(web, 'index.html')) as f:
        page = f.read()
    for name, rel in names.items():
        page = page.replace('@' + name + '@', rel)
    page = page.replace('@release-files@', json.dumps({f: names[f] for f in FIRST_LOAD}))
    page = page.replace('@late-files@', json.dumps(late))

    # The release: every file's name holds its content, and the page holds
    # the names; the page is told its release (to know a newer one's cache).
    installed = sorted(v for k, v in names.items() if not v.startswith('music/'))
    release = hashlib.sha256(('\n'.join(installed) + page).encode()).hexdigest()[:12]
    page = page.replace('@release@', release)
    with open(os.path.join(tmp, 'index.html'), 'w') as f:
        f.write(page)
    with open(os.path.join(web, 'sw.js')) as f:
        worker = f.read()
    worker = worker.replace('@release@', release)
    worker = worker.replace('@files@', json.dumps(installed))
    worker = worker.replace('@later@', json.dumps([os.path.basename(x['url']) for x in late]))
    with open(os.path.join(tmp, 'sw.js'), 'w') as f:
        f.write(worker)

    # The licences of what the page ships, as they are (the page links them).
    licences = os.path.join(build, 'licenses')
    if os.path.isdir(licences):
        shutil.copytree(licences, os.path.join(tmp, 'licenses'))

    for folder, _, files in os.walk(tmp):
        for f in files:
            if os.path.splitext(f)[1] not in NOT_COMPRESSED:
                precompress(os.path.join(folder, f))
    with open(os.path.join(tmp, 'release.txt'), 'w') as f:
        f.write(release + '\n')

    shutil.rmtree(out, ignore_errors=True)
    os.rename(tmp, out)
    print(f'make-site: release {release} in {out}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
