#!/usr/bin/env python3
"""The library graph check on a small tree: which links and tables it lets through and which it refuses."""
import importlib.util
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-library-graph.py")
_spec = importlib.util.spec_from_file_location("check_library_graph", CHECK)
graph = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(graph)

TABLE = """\
platform  Low        Qt6::Core
kestrel   Protocols  Low
kestrel   High       Protocols Low Qt6::Widgets
programs  App        High
"""

# target -> (type, folder, links); a headers-only target's links are its interface links.
BUILD = {
    "Low": ("STATIC_LIBRARY", "Low", ["Qt6::Core"]),
    "Protocols": ("INTERFACE_LIBRARY", "Protocols", ["Low"]),
    "High": ("STATIC_LIBRARY", "High", ["Protocols", "Low", "Qt6::Widgets"]),
    "App": ("EXECUTABLE", "App", ["High"]),
    "HighTests": ("EXECUTABLE", "tests/High", ["High", "test_doubles", "GTest::gmock"]),
    "test_doubles": ("SHARED_LIBRARY", "tests/support", ["Low", "GTest::gmock"]),
    "bundle": ("UTILITY", "App", []),
}

# (case, rows added to the table, targets of the build changed (None removes one), what the check
# says: None when it passes, else a piece of its complaint)
CASES = [
    ("the tree as its table says, tests linking what they need", "", {}, None),
    ("a lower library links a higher one, in table and build alike", "platform  Upward  High\n",
     {"Upward": ("STATIC_LIBRARY", "Upward", ["High"])}, "Upward (platform) links High, of the higher layer kestrel"),
    ("a link the table does not list (a UI library below the UI)", "",
     {"Low": ("STATIC_LIBRARY", "Low", ["Qt6::Core", "Qt6::Widgets"])}, "Low links Qt6::Widgets, which its row does not list"),
    ("an arrow of the table the build no longer links", "",
     {"High": ("STATIC_LIBRARY", "High", ["Protocols", "Qt6::Widgets"])}, "High's row lists Low, which High does not link"),
    ("a static library's private link counts as its link", "",
     {"High": ("STATIC_LIBRARY", "High", ["Protocols", "GENEX<LINK_ONLY:Low>", "Qt6::Widgets"])}, None),
    ("a cycle inside one layer", "kestrel   Side  Loop\nkestrel   Loop  Side\n",
     {"Side": ("STATIC_LIBRARY", "Side", ["Loop"]), "Loop": ("STATIC_LIBRARY", "Loop", ["Side"])},
     "a cycle: Side → Loop → Side"),
    ("a target without a row", "", {"New": ("STATIC_LIBRARY", "New", [])}, "New (New) has no row"),
    ("a row without a target", "", {"App": None}, "the row of App names no target"),
    ("a library links a test target", "",
     {"Low": ("STATIC_LIBRARY", "Low", ["Qt6::Core", "test_doubles"])}, "Low links the test target test_doubles"),
    ("an unknown layer", "middle    Odd\n", {"Odd": ("STATIC_LIBRARY", "Odd", [])}, "unknown layer \"middle\""),
]


def write_tree(root, extra_rows, changes):
    table = os.path.join(root, "LibraryGraph.txt")
    open(table, "w").write(TABLE + extra_rows)
    build = dict(BUILD)
    for name, record in changes.items():
        if record is None:
            build.pop(name)
        else:
            build[name] = record
    lines = []
    for name, (kind, folder, links) in build.items():
        key = "interface_links" if kind == "INTERFACE_LIBRARY" else "links"
        other = "links" if key == "interface_links" else "interface_links"
        lines += [f"{name}\ttype\t{kind}", f"{name}\tdir\t{os.path.join(root, folder)}",
                  f"{name}\t{key}\t{'|'.join(links)}", f"{name}\t{other}\t"]
    manifest = os.path.join(root, "manifest.txt")
    open(manifest, "w").write("\n".join(lines) + "\n")
    doc = os.path.join(root, "ARCHITECTURE.md")
    return table, manifest, doc


def run(*args):
    result = subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)
    return result.returncode == 0, result.stdout + result.stderr


def write_doc(doc, lines):
    open(doc, "w").write("# Map\n\nBefore.\n\n" + "\n".join(lines) + "\n\nAfter.\n")


def main():
    failures = 0

    def report(case, passed, expected, output):
        nonlocal failures
        if expected is None and not passed:
            failures += 1
            print(f"FAIL {case}: expected the check to pass\n{output}")
        elif expected is not None and (passed or expected not in output):
            failures += 1
            print(f"FAIL {case}: expected the check to fail with \"{expected}\"\n{output}")
        else:
            print(f"ok   {case}")

    for case, rows, changes, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            table, manifest, doc = write_tree(root, rows, changes)
            # The document as the fixture's table gives it, so only the case's own fault is found.
            write_doc(doc, graph.doc_graph(graph.read_table(table)[0]))
            passed, output = run(table, manifest, root, doc)
        report(case, passed, expected, output)

    with tempfile.TemporaryDirectory() as root:
        table, manifest, doc = write_tree(root, "", {})
        write_doc(doc, [graph.DOC_BEGIN, "", "    platform", "      Low", "", graph.DOC_END])
        passed, output = run(table, manifest, root, doc)
        report("a document whose graph differs from the table", passed, "differs from the table", output)
        written, output = run(table, "--write-doc", doc)
        passed, output = run(table, manifest, root, doc) if written else (False, output)
        report("the document after --write-doc", passed, None, output)
        text = open(doc).read()
        kept = text.startswith("# Map\n\nBefore.\n\n") and text.endswith("\n\nAfter.\n")
        report("--write-doc keeps the text around the graph", kept, None, text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
