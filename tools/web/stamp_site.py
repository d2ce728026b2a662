#!/usr/bin/env python3
"""Stamps a servable folder of the browser build with its build id.

    tools/web/stamp_site.py SITE [--worker web/sw.js]

The build id is a hash of every file of SITE (the page counted with its id left
out, so stamping again gives the same id). It goes into the page's
<meta name="hospital-build"> (the page asks for the engine's files with it in
their URL) and, with every file's SHA-256, into SITE/sw.js made from the worker
template. Prints the id. Any change of any file makes a new id, hence a new
worker, which the browser installs on the next visit."""
import argparse
import hashlib
import json
import os
import re
import sys

WORKER = "sw.js"
PAGE = "index.html"
PLACEHOLDER = "%HOSPITAL_BUILD%"
# The engine's files: asked for as "<name>?v=<build>" (web/shell.html).
VERSIONED = (".js", ".wasm", ".data")
META = re.compile(r'(<meta name="hospital-build" content=")([^"]*)(">)')
DEFAULT_WORKER = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "sw.js"))


def fail(message):
    print(f"stamp_site: {message}", file=sys.stderr)
    sys.exit(1)


def with_build(page, build):
    text, count = META.subn(lambda m: m.group(1) + build + m.group(3), page)
    if count != 1:
        fail(f"{PAGE} has {count} <meta name=\"hospital-build\"> tags, not one")
    return text


def stamp(site, worker_template):
    if not os.path.isfile(os.path.join(site, PAGE)):
        fail(f"no {PAGE} in {site}")
    names = sorted(n for n in os.listdir(site) if n != WORKER and os.path.isfile(os.path.join(site, n)))
    contents = {}
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            contents[name] = f.read()
    page = with_build(contents[PAGE].decode("utf-8"), PLACEHOLDER)

    whole = hashlib.sha256()
    for name in names:
        data = page.encode("utf-8") if name == PAGE else contents[name]
        whole.update(f"{name}\0{hashlib.sha256(data).hexdigest()}\n".encode())
    build = whole.hexdigest()[:16]

    contents[PAGE] = with_build(page, build).encode("utf-8")
    with open(os.path.join(site, PAGE), "wb") as f:
        f.write(contents[PAGE])

    def url(name):
        if name == PAGE:
            return "./"
        return f"{name}?v={build}" if name.endswith(VERSIONED) else name

    files = [{"url": url(n), "sha256": hashlib.sha256(contents[n]).hexdigest()} for n in names]
    with open(worker_template, encoding="utf-8") as f:
        worker = f.read()
    for placeholder in (PLACEHOLDER, "%HOSPITAL_FILES%"):
        if placeholder not in worker:
            fail(f"{worker_template} lacks {placeholder}")
    worker = worker.replace(PLACEHOLDER, build).replace("%HOSPITAL_FILES%", json.dumps(files, indent=2))
    with open(os.path.join(site, WORKER), "w", encoding="utf-8") as f:
        f.write(worker)
    return build


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site", help="the servable folder (build/web/site)")
    parser.add_argument("--worker", default=DEFAULT_WORKER, help="the service worker template (default: web/sw.js)")
    args = parser.parse_args()
    print(stamp(args.site, args.worker))


if __name__ == "__main__":
    main()
