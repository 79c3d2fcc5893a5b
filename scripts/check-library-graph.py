#!/usr/bin/env python3
"""Holds the build's links to the allowed library graph (cmake/LibraryGraph.txt).

Fails when a target of the product links a library its row does not list or lists a link the target
no longer has, when a target has no row, when an arrow of the table points to a higher layer or closes
a cycle, and when the graph in the architecture document differs from the table. Targets whose folder
lies under tests/, bench/ or fuzz/ may link any target; no product target may link them.

Usage: check-library-graph.py TABLE MANIFEST SOURCE_DIR DOC   check the build and the document
       check-library-graph.py TABLE --write-doc DOC            rewrite the document's graph
"""
import os
import sys
import textwrap

LAYERS = ["platform", "libraries", "kestrel", "programs"]
TEST_FOLDERS = ("tests", "bench", "fuzz")
DOC_BEGIN = "<!-- library graph: generated from cmake/LibraryGraph.txt by scripts/check-library-graph.py --write-doc -->"
DOC_END = "<!-- end of the library graph -->"
INTERFACE = "INTERFACE_LIBRARY"


class Row:
    def __init__(self, layer, target, links, line):
        self.layer, self.target, self.links, self.line = layer, target, links, line


def read_table(path):
    """Rows in file order, and the problems of the table's own form."""
    rows, problems = [], []
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            words = text.split()
            if text[0].isspace():
                if not rows:
                    problems.append(f"{path}:{number}: a continuation line before any row")
                else:
                    rows[-1].links.extend(words)
                continue
            if words[0] not in LAYERS:
                problems.append(f"{path}:{number}: unknown layer \"{words[0]}\" (one of {', '.join(LAYERS)})")
                continue
            if len(words) < 2:
                problems.append(f"{path}:{number}: a row without a target")
                continue
            rows.append(Row(words[0], words[1], words[2:], number))
    seen = {}
    for row in rows:
        if row.target in seen:
            problems.append(f"{path}:{row.line}: {row.target} has a row already (line {seen[row.target]})")
        seen.setdefault(row.target, row.line)
        duplicates = sorted({link for link in row.links if row.links.count(link) > 1})
        if duplicates:
            problems.append(f"{path}:{row.line}: {row.target} lists {', '.join(duplicates)} twice")
    return rows, problems


def check_table(rows):
    """Arrows point to the same or a lower layer, and no arrows close a cycle."""
    problems = []
    layer = {r.target: LAYERS.index(r.layer) for r in rows}
    ours = {r.target: [link for link in r.links if link in layer] for r in rows}
    for r in rows:
        for link in ours[r.target]:
            if layer[link] > layer[r.target]:
                problems.append(f"{r.target} ({r.layer}) links {link}, of the higher layer {LAYERS[layer[link]]}")
    state = {}

    def visit(target, path):
        state[target] = "open"
        for link in ours[target]:
            if state.get(link) == "open":
                cycle = path[path.index(link):] + [link]
                problems.append("a cycle: " + " → ".join(cycle))
            elif link not in state:
                visit(link, path + [link])
        state[target] = "done"

    for r in rows:
        if r.target not in state:
            visit(r.target, [r.target])
    return problems


def read_manifest(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, key, value = line.split("\t", 2)
            targets.setdefault(name, {})[key] = value
    return targets


def link_list(record):
    """A target's own links: for a headers-only target its interface links. A static library's
    "$<LINK_ONLY:x>" (the private link its users must also link) counts as x."""
    value = record.get("interface_links" if record["type"] == INTERFACE else "links", "")
    links = []
    for entry in (v for v in value.split("|") if v):
        if entry.startswith("GENEX<LINK_ONLY:") and entry.endswith(">"):
            entry = entry[len("GENEX<LINK_ONLY:"):-1]
        if entry not in links:
            links.append(entry)
    return links


def is_test(record, source_dir):
    folder = os.path.relpath(os.path.realpath(record["dir"]), os.path.realpath(source_dir))
    return folder.split(os.sep)[0] in TEST_FOLDERS


def check_build(rows, targets, source_dir):
    problems = []
    table = {r.target: r for r in rows}
    tests = {t for t, d in targets.items() if is_test(d, source_dir)}
    for name, record in sorted(targets.items()):
        if record["type"] == "UTILITY" or name in tests:
            continue
        links = link_list(record)
        if name not in table:
            problems.append(f"{name} ({os.path.relpath(record['dir'], source_dir)}) has no row in the library graph")
            continue
        for link in links:
            if link in tests:
                problems.append(f"{name} links the test target {link}")
            elif link not in table[name].links:
                problems.append(f"{name} links {link}, which its row does not list")
        for link in table[name].links:
            if link not in links:
                problems.append(f"{name}'s row lists {link}, which {name} does not link")
    for r in rows:
        if r.target not in targets:
            problems.append(f"the row of {r.target} names no target of the build")
    return problems


def doc_graph(rows):
    """The document's graph: per layer, each target with its links, ours first, outside ones in brackets."""
    names = {r.target for r in rows}
    lines = [DOC_BEGIN, ""]
    for layer in LAYERS:
        lines.append(f"    {layer}")
        for r in (r for r in rows if r.layer == layer):
            ours = [link for link in r.links if link in names]
            outside = [link for link in r.links if link not in names]
            text = f"      {r.target}"
            if ours:
                text += " → " + ", ".join(ours)
            if outside:
                text += f" ({', '.join(outside)})"
            lines += textwrap.wrap(text, 108, subsequent_indent=" " * 10, break_on_hyphens=False)
    lines += ["", DOC_END]
    return lines


def split_doc(text):
    lines = text.split("\n")
    if lines.count(DOC_BEGIN) != 1 or lines.count(DOC_END) != 1:
        return None
    begin, end = lines.index(DOC_BEGIN), lines.index(DOC_END)
    return (lines[:begin], lines[begin:end + 1], lines[end + 1:]) if begin < end else None


def check_doc(rows, doc_path):
    with open(doc_path, encoding="utf-8") as f:
        parts = split_doc(f.read())
    if parts is None:
        return [f"{doc_path} has no library graph between \"{DOC_BEGIN}\" and \"{DOC_END}\""]
    if parts[1] != doc_graph(rows):
        return [f"the library graph in {doc_path} differs from the table: "
                f"run scripts/check-library-graph.py cmake/LibraryGraph.txt --write-doc {doc_path}"]
    return []


def write_doc(rows, doc_path):
    with open(doc_path, encoding="utf-8") as f:
        parts = split_doc(f.read())
    if parts is None:
        print(f"{doc_path} has no library graph between \"{DOC_BEGIN}\" and \"{DOC_END}\"", file=sys.stderr)
        return 1
    with open(doc_path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts[0] + doc_graph(rows) + parts[2]))
    return 0


def main(argv):
    if len(argv) == 4 and argv[2] == "--write-doc":
        rows, problems = read_table(argv[1])
        problems += check_table(rows)
        if problems:
            print("\n".join(problems), file=sys.stderr)
            return 1
        return write_doc(rows, argv[3])
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    table_path, manifest, source_dir, doc_path = argv[1:]
    rows, problems = read_table(table_path)
    problems += check_table(rows)
    problems += check_build(rows, read_manifest(manifest), source_dir)
    problems += check_doc(rows, doc_path)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the library graph", file=sys.stderr)
        return 1
    print(f"library graph: {len(rows)} targets, every link as the table allows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
