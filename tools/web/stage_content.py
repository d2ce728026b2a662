#!/usr/bin/python3
"""The content as the browser build ships it, staged from content/ into a folder.

  - fonts: cut to the glyphs the game can show (tools/fonts/subset_fonts.py; the
    desktop keeps the full files);
  - sounds: PCM .wav files become Ogg Vorbis (sox), which the engine decodes as
    well; resources are named without their extension, so nothing else changes;
  - JSON: written without indentation (the same values);
  - the content's tool folders and Markdown files are left out.
Files are rewritten only when their staged bytes change, and files that left the
content leave the stage; the stamp file is touched whenever anything changed, for
the build to link the data package again.

  stage_content.py CONTENT OUT STAMP
Needs python3-fonttools and sox with its Vorbis format (scripts/install-deps.sh --web).
"""
import json
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "fonts"))
import subset_fonts  # noqa: E402

LEFT_OUT_FOLDERS = ("tools",)
# Vorbis quality (0 to 10): 5 keeps short effects clean at a quarter of PCM's size.
VORBIS_QUALITY = "5"


def wanted(content):
    """Content files to stage, by path relative to CONTENT."""
    for path in sorted(content.rglob("*")):
        rel = path.relative_to(content)
        if not path.is_file() or rel.parts[0] in LEFT_OUT_FOLDERS or path.suffix == ".md":
            continue
        yield rel


def staged_name(rel):
    return rel.with_suffix(".ogg") if rel.suffix.lower() == ".wav" else rel


def staged_bytes(content, rel, fonts, scratch):
    source = content / rel
    suffix = rel.suffix.lower()
    if suffix in subset_fonts.FONT_SUFFIXES:
        return fonts[rel].read_bytes()
    if suffix == ".wav":
        target = scratch / "sound.ogg"
        subprocess.run(["sox", str(source), "-C", VORBIS_QUALITY, str(target)], check=True)
        return target.read_bytes()
    if suffix == ".json":
        data = json.loads(source.read_text(encoding="utf-8"))
        return json.dumps(data, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return source.read_bytes()


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    content, out, stamp = (pathlib.Path(a) for a in sys.argv[1:])
    out.mkdir(parents=True, exist_ok=True)
    changed = []
    kept = set()
    with tempfile.TemporaryDirectory() as scratch_dir:
        scratch = pathlib.Path(scratch_dir)
        _, written = subset_fonts.write_subsets(content, scratch / "fonts", subset_fonts.REPO)
        fonts = {source.relative_to(content): target for source, target in written}
        for rel in wanted(content):
            name = staged_name(rel)
            # An authored .ogg of the same name wins over a converted .wav.
            if name != rel and (content / name).exists():
                continue
            target = out / name
            kept.add(name)
            # The Vorbis encoder numbers each stream at random: a sound is converted
            # again only when its source is newer, so the stage stays as it was.
            if name != rel and target.exists() and target.stat().st_mtime >= (content / rel).stat().st_mtime:
                continue
            data = staged_bytes(content, rel, fonts, scratch)
            if target.exists() and target.read_bytes() == data:
                continue
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            changed.append(str(name))
    for path in sorted(out.rglob("*"), reverse=True):
        rel = path.relative_to(out)
        if path.is_file() and rel not in kept:
            path.unlink()
            changed.append(f"{rel} (removed)")
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()
    if changed or not stamp.exists():
        stamp.parent.mkdir(parents=True, exist_ok=True)
        stamp.touch()
    total = sum(p.stat().st_size for p in out.rglob("*") if p.is_file())
    print(f"stage_content: {len(kept)} files, {total} bytes in {out}; {len(changed)} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
