#!/usr/bin/env python3
"""The layering check on small trees: which includes it lets through and which it refuses."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layering.py")

# Libraries of the fixture: name -> (folder, links, public links). "Outer/Inner" lies inside "Outer".
LIBRARIES = {
    "Low": ("Low", [], []),
    "Mid": ("Mid", ["Low"], ["Low"]),
    "MidPrivate": ("MidPrivate", ["Low"], []),
    "MidStatic": ("MidStatic", ["Low"], ["GENEX<LINK_ONLY:Low>"]),
    "Outer": ("Outer", [], []),
    "Inner": ("Outer/Inner", [], []),
}

# (case, file written, its target or None for a header, include line, the check passes)
CASES = [
    ("own header", "Mid/a.cpp", "Mid", '#include "Mid/m.h"', True),
    ("direct link", "Mid/a.cpp", "Mid", '#include "Low/l.h"', True),
    ("angle brackets", "Mid/a.cpp", "Mid", "#include <Low/l.h>", True),
    ("not linked", "Low/a.cpp", "Low", '#include "Mid/m.h"', False),
    ("through a public link", "App/a.cpp", "App:Mid", '#include "Low/l.h"', True),
    ("through a private link", "App/a.cpp", "App:MidPrivate", '#include "Low/l.h"', False),
    ("through a static library's private link", "App/a.cpp", "App:MidStatic", '#include "Low/l.h"', False),
    ("a header no source includes", "Low/extra.h", None, '#include "Mid/m.h"', False),
    ("relative to the including file", "Low/extra.h", None, '#include "../Mid/m.h"', False),
    ("a nested folder is its own library", "Outer/o.cpp", "Outer", '#include "Outer/Inner/i.h"', False),
    ("the inner library reaches the outer only by link", "Outer/Inner/i2.h", None, '#include "Outer/o.h"', False),
    ("a test helper is read with its test", "App/helper.h", "App:Low", '#include "Mid/m.h"', False),
    ("a system header", "Low/a.cpp", "Low", "#include <vector>", True),
]


def run_case(root, path, target, line):
    headers = {"Low/l.h", "Mid/m.h", "MidPrivate/p.h", "MidStatic/s.h", "Outer/o.h", "Outer/Inner/i.h"}
    for h in headers:
        os.makedirs(os.path.join(root, os.path.dirname(h)), exist_ok=True)
        open(os.path.join(root, h), "w").write("#pragma once\n")
    os.makedirs(os.path.join(root, "App"), exist_ok=True)
    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
    open(os.path.join(root, path), "w").write(line + "\n")
    records = []

    def add(name, kind, folder, links, public, sources):
        records.extend([f"{name}\ttype\t{kind}", f"{name}\tdir\t{os.path.join(root, folder)}",
                        f"{name}\tlinks\t{'|'.join(links)}", f"{name}\tinterface_links\t{'|'.join(public)}",
                        f"{name}\tincludes\t{root}", f"{name}\tsources\t{'|'.join(sources)}"])

    app_sources = []
    app_links = []
    if target and target.startswith("App:"):
        app_links = [target.split(":")[1]]
        # A helper header is reached through a source of the test that includes it.
        if path.endswith(".h"):
            open(os.path.join(root, "App/a.cpp"), "w").write(f'#include "{os.path.basename(path)}"\n')
            app_sources = ["a.cpp"]
        else:
            app_sources = [os.path.basename(path)]
    add("App", "EXECUTABLE", "App", app_links, [], app_sources)
    for name, (folder, links, public) in LIBRARIES.items():
        sources = [os.path.relpath(path, folder)] if target == name else []
        add(name, "STATIC_LIBRARY", folder, links, public, sources)
    manifest = os.path.join(root, "manifest.txt")
    open(manifest, "w").write("\n".join(records) + "\n")
    result = subprocess.run([sys.executable, CHECK, manifest, root], capture_output=True, text=True)
    return result.returncode == 0, result.stdout + result.stderr


def main():
    failures = 0
    for case, path, target, line, passes in CASES:
        with tempfile.TemporaryDirectory() as root:
            passed, output = run_case(root, path, target, line)
        if passed != passes:
            failures += 1
            print(f"FAIL {case}: expected the check to {'pass' if passes else 'fail'}\n{output}")
        else:
            print(f"ok   {case}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
