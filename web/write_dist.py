#!/usr/bin/env python3
"""Writes the built page into a folder that any static web server can serve as it is: every file
of the build (each but the icons with its precompressed .gz beside it) and
nginx.conf.example, the headers the page wants, for a server that can send them.

usage: write_dist.py PAGE_DIR OUT_DIR
  PAGE_DIR  the stamped build (build/web/web)
  OUT_DIR   made if missing; the page's files in it are replaced, nothing else is touched
"""
import os
import shutil
import sys

FILES = ["index.html", "index.js", "index.wasm", "index.data.js", "index.data", "sw.js", "manifest.webmanifest"]

NGINX = """\
# The headers the game's page wants, as an nginx server block (the same in any server's terms):
#   - each file's compressed copy (.gz beside it) to a browser that accepts gzip;
#   - index.wasm as application/wasm, so that the browser compiles it while it downloads;
#   - index.html and sw.js looked at again on every visit (a new build is found at once);
#     the other files are asked for with the build's version in their address (?v=...), so a
#     browser may keep them as long as it likes.
server {
    listen 80;
    root /srv/closet-runner;   # this folder
    gzip_static on;            # sends NAME.gz for NAME
    types {
        text/html                 html;
        text/javascript           js;
        application/wasm          wasm;
        application/manifest+json webmanifest;
        image/png                 png;
        application/octet-stream  data;
    }
    location = /index.html { add_header Cache-Control "no-cache"; }
    location = /sw.js      { add_header Cache-Control "no-cache"; }
    location / {
        index index.html;
        add_header Cache-Control "public, max-age=31536000, immutable";
    }
}
"""


def main():
    page, out = sys.argv[1], sys.argv[2]
    missing = [f for f in FILES if not os.path.isfile(os.path.join(page, f))]
    if missing:
        sys.exit(f"write_dist.py: {page} lacks {', '.join(missing)}: build the page first (scripts/web --build)")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    for f in FILES:
        shutil.copyfile(os.path.join(page, f), os.path.join(out, f))
        shutil.copyfile(os.path.join(page, f + ".gz"), os.path.join(out, f + ".gz"))
    for f in sorted(os.listdir(os.path.join(page, "icons"))):
        shutil.copyfile(os.path.join(page, "icons", f), os.path.join(out, "icons", f))
    with open(os.path.join(out, "nginx.conf.example"), "w") as f:
        f.write(NGINX)
    total = sum(os.path.getsize(os.path.join(out, f + ".gz")) for f in FILES)
    print(f"{out}: the page's files, {total} bytes as sent gzipped, and nginx.conf.example")


if __name__ == "__main__":
    main()
