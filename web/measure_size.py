#!/usr/bin/python3
"""Prints what a first visit downloads from the browser build's folder, plain and gzip-compressed
(as a static host that compresses sends it), file by file and in all."""
import gzip
import os
import sys

FIRST_VISIT_LIMIT = 12 * 1024 * 1024


def sizes(folder):
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                data = file.read()
            yield os.path.relpath(path, folder), len(data), len(gzip.compress(data, compresslevel=9))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    if not os.path.isfile(os.path.join(folder, "tumbleway.wasm")):
        sys.exit(f"measure_size: {folder} holds no tumbleway.wasm (make web builds it)")
    rows = sorted(sizes(folder), key=lambda row: -row[2])
    plain = sum(row[1] for row in rows)
    packed = sum(row[2] for row in rows)
    for name, size, compressed in rows[:8]:
        print(f"  {name:32} {size / 1e6:8.2f} MB  gzip {compressed / 1e6:7.2f} MB")
    verdict = "within" if packed <= FIRST_VISIT_LIMIT else "OVER"
    print(f"first visit: {plain / 1e6:.2f} MB, gzip {packed / 1e6:.2f} MB "
          f"({verdict} the {FIRST_VISIT_LIMIT / 2**20:.0f} MiB goal) in {len(rows)} files")


if __name__ == "__main__":
    main()
