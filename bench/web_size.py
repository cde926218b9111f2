#!/usr/bin/env python3
"""Reports what a browser fetches from the web build (scripts/web/build), by kind of content.

    bench/web_size.py [SITE_DIR]          (default: build/web/site)

The server sends the precompressed .gz copy of a file where there is one, else the file itself:
"transfer" is the sum of those. The packed assets (glyphora.data) are split into kinds by the
packager's file list; a kind's "gzip" is its files compressed one by one, an estimate of its share
of glyphora.data.gz (that file is compressed whole and its figure is exact).
"""
import gzip
import json
import os
import re
import sys

# Kinds of packed asset by path prefix, first match wins.
KINDS = (
    ("building sprites", "/assets/Sprites/Buildings/"),
    ("backgrounds", "/assets/Sprites/Backgrounds/"),
    ("other pictures", "/assets/Sprites/"),
    ("music", "/assets/Sounds/BGM/"),
    ("sound effects", "/assets/Sounds/"),
    ("fonts", "/assets/Font/"),
    ("fonts", "/assets/Arial"),
)


def kind_of(name):
    for kind, prefix in KINDS:
        if name.startswith(prefix):
            return kind
    return "texts and scenes"


def packed_files(site):
    with open(os.path.join(site, "glyphora-data.js"), encoding="utf-8") as f:
        script = f.read()
    match = re.search(r'loadPackage\((\{"files":.*?\})\);', script, re.S)
    if match is None:
        sys.exit("web_size: no file list in glyphora-data.js")
    return json.loads(match.group(1))["files"]


def served_size(path):
    compressed = path + ".gz"
    return os.path.getsize(compressed if os.path.exists(compressed) else path)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
    if not os.path.exists(os.path.join(site, "glyphora.data")):
        sys.exit(f"web_size: {site} holds no web build (scripts/web/build makes it)")
    kinds = {}
    with open(os.path.join(site, "glyphora.data"), "rb") as f:
        data = f.read()
    for entry in packed_files(site):
        raw = data[entry["start"]:entry["end"]]
        row = kinds.setdefault(kind_of(entry["filename"]), [0, 0, 0])
        row[0] += 1
        row[1] += len(raw)
        row[2] += len(gzip.compress(raw, 9))
    print(f"{'packed assets':<22}{'files':>7}{'bytes':>12}{'gzip':>12}")
    for kind, (count, raw, packed) in sorted(kinds.items(), key=lambda item: -item[1][2]):
        print(f"  {kind:<20}{count:>7}{raw:>12}{packed:>12}")
    print()
    print(f"{'served file':<28}{'bytes':>12}{'transfer':>12}")
    total = 0
    for root, _, files in os.walk(site):
        for name in sorted(files):
            if name.endswith(".gz"):
                continue
            path = os.path.join(root, name)
            size = served_size(path)
            total += size
            print(f"  {os.path.relpath(path, site):<26}{os.path.getsize(path):>12}{size:>12}")
    print(f"total transfer: {total} bytes ({total / 1e6:.2f} MB, {total / 2**20:.2f} MiB)")


if __name__ == "__main__":
    main()
