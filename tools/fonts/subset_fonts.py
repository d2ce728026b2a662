#!/usr/bin/python3
"""The glyphs the game can show, and fonts cut down to them for the browser build.

The set is derived, never listed by hand, so that a new text cannot lose its glyphs:
  - printable ASCII (U+0020 to U+007E): digits, the number formats' signs and
    separators of every culture, and the texts the code writes ("MAX", "+ $", ...);
  - every character of every string in the content's JSON files (labels, names,
    prefixes and suffixes, whatever field holds them);
  - every non-ASCII character inside a string literal of the code above the engine
    (src/, app/), such as generated opponent names.
Every font file in the content (*.ttf, *.otf, any folder) is cut to the glyphs of
that set it has, keeping its kerning and the layout tables that stay valid.

  subset_fonts.py CONTENT OUT      writes OUT/<path of each font in CONTENT>
  subset_fonts.py --check CONTENT  subsets into a scratch folder and fails, naming
                                   file and text, when a content string needs a
                                   glyph that a subset font lacks
  subset_fonts.py --print CONTENT  prints the set
Needs python3-fonttools (scripts/install-deps.sh --web).
"""
import argparse
import json
import pathlib
import re
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

FONT_SUFFIXES = (".ttf", ".otf")
# The source tree whose code texts count: the one this script belongs to.
REPO = pathlib.Path(__file__).resolve().parents[2]
CODE_FOLDERS = ("src", "app")
CODE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc")
# A C++ string literal on one line, escapes included.
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def content_strings(content):
    """(file, text) for every string value in the content's JSON files."""
    def walk(value):
        if isinstance(value, str):
            yield value
        elif isinstance(value, dict):
            for item in value.values():
                yield from walk(item)
        elif isinstance(value, list):
            for item in value:
                yield from walk(item)

    for path in sorted(content.rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            raise SystemExit(f"subset_fonts: {path}: {e}")
        for text in walk(data):
            yield path, text


def code_characters(repo):
    """Non-ASCII characters inside string literals of the code above the engine."""
    found = set()
    for folder in CODE_FOLDERS:
        for path in sorted((repo / folder).rglob("*")):
            if path.suffix not in CODE_SUFFIXES:
                continue
            for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
                for literal in STRING_LITERAL.findall(line):
                    found.update(c for c in literal if ord(c) > 0x7E)
    return found


def glyph_set(content, repo):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for _, text in content_strings(content):
        chars.update(c for c in text if c.isprintable() or c == "\u00a0")
    chars.update(code_characters(repo))
    return chars


def font_files(content):
    return sorted(p for p in content.rglob("*") if p.suffix.lower() in FONT_SUFFIXES and p.is_file())


def subset_font(source, target, chars):
    options = subset.Options()
    # Kerning and the other layout features the text layout may read stay; names and
    # hinting go (glyphs are rasterised unhinted).
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.hinting = False
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    # The same glyphs give the same bytes: no "modified" time stamped in.
    font = TTFont(source, recalcTimestamp=False)
    cmap = font.getBestCmap() or {}
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars if ord(c) in cmap])
    subsetter.subset(font)
    target.parent.mkdir(parents=True, exist_ok=True)
    font.save(target)


def write_subsets(content, out, repo):
    chars = glyph_set(content, repo)
    written = []
    for source in font_files(content):
        target = out / source.relative_to(content)
        subset_font(source, target, chars)
        written.append((source, target))
    return chars, written


def check(content, repo):
    """Content strings whose glyphs a subset font lacks; the fonts missing altogether."""
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        _, written = write_subsets(content, pathlib.Path(scratch), repo)
        if not written:
            return [f"{content}: no font files (*.ttf, *.otf)"]
        for source, target in written:
            cmap = TTFont(target).getBestCmap() or {}
            full = TTFont(source).getBestCmap() or {}
            for path, text in content_strings(content):
                for c in sorted(set(text)):
                    if c.isprintable() and ord(c) not in cmap:
                        why = "the subset dropped it" if ord(c) in full else "the font has no such glyph"
                        problems.append(f"{path.relative_to(content)}: \"{text}\": {c!r} (U+{ord(c):04X}) is missing "
                                        f"from {source.name} ({why})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("content", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path, nargs="?")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--print", action="store_true")
    parser.add_argument("--repo", type=pathlib.Path, default=REPO,
                        help="the source tree whose code texts count (default: this one)")
    args = parser.parse_args()
    if args.print:
        print("".join(sorted(glyph_set(args.content, args.repo))))
        return 0
    if args.check:
        problems = check(args.content, args.repo)
        for p in problems:
            print(f"subset_fonts: {p}", file=sys.stderr)
        if not problems:
            print(f"subset_fonts: every content text has its glyphs in the subset fonts of {args.content}")
        return 1 if problems else 0
    if not args.out:
        parser.error("OUT is needed (or --check / --print)")
    chars, written = write_subsets(args.content, args.out, args.repo)
    for source, target in written:
        print(f"subset_fonts: {source.name}: {source.stat().st_size} -> {target.stat().st_size} bytes "
              f"({len(chars)} characters asked)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
