#!/usr/bin/env python3
"""Makes the built page one versioned, installable build: copies the web app manifest and the
icons beside it, names the build by a hash over every file of it, writes that version into
index.html (whose files are asked for as NAME?v=VERSION) and into the service worker (sw.js,
with the list of files it caches), and compresses the text files for servers that send .gz.

usage: stamp_page.py PAGE_DIR APP_DIR ICON_DIR ZOPFLI
  PAGE_DIR  the linked page (index.html, index.js, index.wasm, index.data.js, index.data)
  APP_DIR   the manifest and the service worker's template
  ICON_DIR  the icons (make_app_icons.py)
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

TOKEN = "@PAGE_VERSION@"
PROGRAM = ["index.js", "index.wasm", "index.data.js", "index.data"]


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    with open(path, "wb") as f:
        f.write(data)
    return True


def main():
    page, app, icons, zopfli = sys.argv[1:5]
    # The linker writes index.html with the version's placeholder; a restamp (the level's
    # files changed, not the program) starts from the copy kept of it.
    html_path = os.path.join(page, "index.html")
    shell_path = os.path.join(page, "..", "index.shell.html")
    with open(html_path, "rb") as f:
        html = f.read()
    if TOKEN.encode() in html:
        write_if_changed(shell_path, html)
    with open(shell_path, "rb") as f:
        shell = f.read()

    os.makedirs(os.path.join(page, "icons"), exist_ok=True)
    icon_names = sorted(n for n in os.listdir(icons) if n.endswith(".png"))
    for name in icon_names:
        with open(os.path.join(icons, name), "rb") as f:
            write_if_changed(os.path.join(page, "icons", name), f.read())
    with open(os.path.join(app, "manifest.webmanifest"), "rb") as f:
        write_if_changed(os.path.join(page, "manifest.webmanifest"), f.read())
    with open(os.path.join(app, "service_worker.js"), "rb") as f:
        worker = f.read().decode()

    files = ["index.html"] + PROGRAM + ["manifest.webmanifest"] + ["icons/" + n for n in icon_names]
    digest = hashlib.sha256(shell + worker.encode())
    for name in files[1:]:
        with open(os.path.join(page, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    version = digest.hexdigest()[:12]

    html = shell.replace(TOKEN.encode(), version.encode())
    # The linker's own script tag.
    html = html.replace(b'src="index.js"', b'src="index.js?v=' + version.encode() + b'"')
    write_if_changed(html_path, html)
    sw = worker.replace("'" + TOKEN + "'", json.dumps(version)).replace("@PAGE_FILES@", json.dumps(files))
    write_if_changed(os.path.join(page, "sw.js"), sw.encode())
    text = ["index.html", "sw.js", "manifest.webmanifest"]
    subprocess.run([zopfli] + [os.path.join(page, n) for n in text], check=True)
    with open(os.path.join(page, "version.txt"), "w") as f:
        f.write(version + "\n")
    print("page version " + version)


if __name__ == "__main__":
    main()
