#!/usr/bin/env python3
"""Moves source files with `git mv` and rewrites every include of them.

    scripts/move-sources.py MOVES_FILE [--dry-run]

MOVES_FILE holds one move per line, "old/path new/path" relative to the checkout (a file,
or a folder whose files all move); blank lines and lines starting with '#' are skipped.
A header is included by its path under an include root (orvexdb/, qelmath/, platform/,
controls/, qelbridge/), so `orvexdb/display/colour_map.h` is `#include "display/colour_map.h"`;
the script rewrites those includes in every tracked source, and same-folder includes of
a moved file ("../tests/x.h" or a bare "x.h" in a test folder) where the folder changes.
"""
import os
import re
import subprocess
import sys

INCLUDE_ROOTS = ["orvexdb", "qelmath", "platform", "controls", "qelbridge", "tests/support"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc", ".ui", ".cmake", ".txt", ".map")
INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(")', re.M)


def include_form(path):
    for root in INCLUDE_ROOTS:
        if path.startswith(root + "/"):
            return path[len(root) + 1:]
    return None


def tracked_files():
    out = subprocess.run(["git", "ls-files"], check=True, capture_output=True, text=True)
    return [f for f in out.stdout.splitlines() if os.path.isfile(f)]


def expand(moves, files):
    """Folder moves become one move per tracked file below the folder."""
    result = {}
    for old, new in moves:
        if os.path.isdir(old):
            prefix = old.rstrip("/") + "/"
            for f in files:
                if f.startswith(prefix):
                    result[f] = new.rstrip("/") + "/" + f[len(prefix):]
        elif os.path.isfile(old):
            result[old] = new
        else:
            print(f"skipped (no such file): {old}", file=sys.stderr)
    return result


def rewrite(text, source_path, new_source_path, by_form, by_path):
    def fix(m):
        name = m.group(2)
        here = os.path.dirname(source_path)
        local = os.path.normpath(os.path.join(here, name))
        if local in by_path:
            target = by_path[local]
            # A path relative to the including file stays relative.
            rel = os.path.relpath(target, os.path.dirname(new_source_path))
            if rel != name:
                return m.group(1) + rel + m.group(3)
            return m.group(0)
        if local != name and os.path.exists(local) and source_path != new_source_path:
            # The including file moved: keep its relative include pointing at the same file.
            rel = os.path.relpath(local, os.path.dirname(new_source_path))
            return m.group(1) + rel + m.group(3)
        if name in by_form:
            return m.group(1) + by_form[name] + m.group(3)
        return m.group(0)

    return INCLUDE.sub(fix, text)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    dry = "--dry-run" in sys.argv
    moves = []
    with open(sys.argv[1]) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            old, new = line.split()
            moves.append((old, new))
    files = tracked_files()
    by_path = expand(moves, files)
    by_form = {}
    for old, new in by_path.items():
        a, b = include_form(old), include_form(new)
        if a and b:
            by_form[a] = b
        elif a or b:
            print(f"warning: {old} -> {new} leaves its include root", file=sys.stderr)
    for target in by_path.values():
        if os.path.exists(target):
            sys.exit(f"refused: {target} exists already")
    changed = 0
    for f in files:
        if not f.endswith(SOURCE_SUFFIXES):
            continue
        with open(f, encoding="utf-8", errors="surrogateescape") as fh:
            text = fh.read()
        new_text = rewrite(text, f, by_path.get(f, f), by_form, by_path)
        if new_text != text:
            changed += 1
            if not dry:
                with open(f, "w", encoding="utf-8", errors="surrogateescape") as fh:
                    fh.write(new_text)
    for old, new in sorted(by_path.items()):
        print(f"{old} -> {new}")
        if not dry:
            os.makedirs(os.path.dirname(new), exist_ok=True)
            subprocess.run(["git", "mv", old, new], check=True)
    print(f"{len(by_path)} files moved, {changed} files rewritten", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
