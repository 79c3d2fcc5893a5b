#!/usr/bin/env python3
"""Fails when a file includes a header of a library its target does not link.

Reads the manifest that CMake writes at generate time (cmake/RVLayering.cmake). A header belongs to
the library whose folder holds it (the deepest one). A source file is checked for each target that
compiles it; a header is checked for the library it belongs to. A target may include its own headers
and those of every library it links, directly or through the public links of those libraries.
Headers that belong to no library (a test's own helpers) are followed with the including target.

Usage: check-layering.py MANIFEST SOURCE_DIR
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def read_manifest(path):
    targets = defaultdict(dict)
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, key, value = line.split("\t", 2)
            targets[name][key] = value if key in ("type", "dir") else [v for v in value.split("|") if v]
    return targets


def link_names(entries, known):
    """Target names in a link list; "$<LINK_ONLY:x>" gives no headers, other expressions are read through."""
    names = []
    for entry in entries:
        if entry.startswith("GENEX<LINK_ONLY:"):
            continue
        for word in re.split(r"[<>:,]", entry):
            if word in known:
                names.append(word)
    return names


def reachable(targets):
    known = set(targets)
    public = {t: link_names(d.get("interface_links", []), known) for t, d in targets.items()}
    direct = {t: link_names(d.get("links", []) if d["type"] != "INTERFACE_LIBRARY" else d.get("interface_links", []), known)
              for t, d in targets.items()}
    result = {}
    for t in targets:
        seen, stack = {t}, list(direct[t])
        while stack:
            d = stack.pop()
            if d in seen:
                continue
            seen.add(d)
            stack.extend(public[d])
        result[t] = seen
    return result


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


class Layering:
    def __init__(self, targets, source_dir):
        self.targets = targets
        self.source_dir = os.path.realpath(source_dir)
        self.reach = reachable(targets)
        self.libraries = {t: os.path.realpath(d["dir"]) for t, d in targets.items() if d["type"] in LIBRARY_TYPES}
        self.target_includes = {t: self.ours(d.get("includes", [])) for t, d in targets.items()}
        self.all_includes = list(dict.fromkeys(i for dirs in self.target_includes.values() for i in dirs))
        self.resolved = {}
        self.compiled_by = defaultdict(set)
        for t, d in targets.items():
            for s in d.get("sources", []):
                if not os.path.isabs(s):
                    s = os.path.join(d["dir"], s)
                self.compiled_by[os.path.realpath(s)].add(t)
        self.owner_cache = {}

    def owners(self, path):
        """The libraries a header belongs to: the deepest library folder holding it (more than one
        when libraries share a folder; the one compiling the file wins)."""
        if path not in self.owner_cache:
            best, depth = set(), -1
            for t, folder in self.libraries.items():
                if under(path, folder):
                    if len(folder) > depth:
                        best, depth = {t}, len(folder)
                    elif len(folder) == depth:
                        best.add(t)
            listed = best & self.compiled_by.get(path, set())
            self.owner_cache[path] = listed or best
        return self.owner_cache[path]

    def ours(self, dirs):
        """Include folders inside the source tree (build folders and system headers are not ours)."""
        return [d for d in (os.path.realpath(i) for i in dirs) if under(d, self.source_dir)]

    def resolve(self, includer, quote, name, target):
        key = (os.path.dirname(includer) if quote == '"' else "", name, target)
        if key not in self.resolved:
            dirs = [key[0]] if key[0] else []
            dirs += self.target_includes[target]
            # A header that only some other target's folders reach is still ours: it is checked too.
            found = None
            for d in dirs + self.all_includes:
                candidate = os.path.join(d, name)
                if os.path.isfile(candidate):
                    candidate = os.path.realpath(candidate)
                    if under(candidate, self.source_dir):
                        found = candidate
                        break
            self.resolved[key] = found
        return self.resolved[key]

    def check_file(self, path, target, problems, visited):
        if (path, target) in visited:
            return
        visited.add((path, target))
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return
        for quote, name in INCLUDE.findall(text):
            header = self.resolve(path, quote, name, target)
            if header is None:
                continue
            owners = self.owners(header)
            if not owners:
                self.check_file(header, target, problems, visited)
            elif not owners & self.reach[target]:
                problems.append((os.path.relpath(path, self.source_dir), target, name, sorted(owners)))

    def run(self):
        problems, visited = [], set()
        for path, users in sorted(self.compiled_by.items()):
            if under(path, self.source_dir) and path.endswith(SOURCE_SUFFIXES):
                for t in sorted(users):
                    self.check_file(path, t, problems, visited)
        # Every header in a library's folder, whether or not a source of that library includes it.
        for root, dirs, files in os.walk(self.source_dir):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            for f in files:
                if f.endswith((".h", ".hpp")):
                    path = os.path.join(root, f)
                    for owner in sorted(self.owners(path)):
                        self.check_file(path, owner, problems, visited)
        return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    targets = read_manifest(sys.argv[1])
    problems = Layering(targets, sys.argv[2]).run()
    for path, target, name, owners in problems:
        print(f"{path}: target {target} includes \"{name}\" of {', '.join(owners)}, which it does not link")
    if problems:
        print(f"{len(problems)} include(s) cross the library graph", file=sys.stderr)
        return 1
    print(f"layering: {len(targets)} targets, every include is of a linked library")
    return 0


if __name__ == "__main__":
    sys.exit(main())
