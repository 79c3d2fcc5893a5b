#!/usr/bin/env python3
"""Makes a filter plug-in bundle: Contents/Info.plist, Contents/Linux/<library>, Contents/Resources/<name>.rsrc.

make-bundle.py OUT.plugin LIBRARY NAME [--type 8BFM] [--kind 8BFM] [--entry PluginMain] [--vers 4.1]
The resource holds PiPL properties as the format lays them down: vendor '8BIM', key, a zero 32-bit
identifier, a 32-bit big-endian length and the data padded to four bytes.
"""
import argparse
import os
import shutil
import struct


def prop(key, data):
    padded = data + b"\0" * (-len(data) % 4)
    return b"8BIM" + key + struct.pack(">II", 0, len(data)) + padded


def pascal(text):
    raw = text.encode("latin-1")
    return bytes([len(raw)]) + raw


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("library")
    p.add_argument("name")
    p.add_argument("--type", default="8BFM")
    p.add_argument("--kind", default="8BFM")
    p.add_argument("--entry", default="PluginMain")
    p.add_argument("--vers", default="4.1")
    a = p.parse_args()
    major, minor = (int(v) for v in a.vers.split("."))
    contents = os.path.join(a.out, "Contents")
    for d in ("Linux", "Resources"):
        os.makedirs(os.path.join(contents, d), exist_ok=True)
    library = os.path.basename(a.library)
    shutil.copyfile(a.library, os.path.join(contents, "Linux", library))
    with open(os.path.join(contents, "Info.plist"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
                '<plist version="1.0"><dict>'
                f'<key>CFBundlePackageType</key><string>{a.type}</string>'
                f'<key>CFBundleExecutable</key><string>{library}</string>'
                f'<key>CFBundleName</key><string>{a.name}</string>'
                '</dict></plist>\n')
    props = [prop(b"kind", a.kind.encode()), prop(b"vers", struct.pack(">HH", major, minor)),
             prop(b"name", pascal(a.name)), prop(b"mi64", pascal(a.entry))]
    pipl = struct.pack(">II", 0, len(props)) + b"".join(props)
    with open(os.path.join(contents, "Resources", a.name.replace(" ", "") + ".rsrc"), "wb") as f:
        f.write(b"\0" * 16 + pipl)


if __name__ == "__main__":
    main()
