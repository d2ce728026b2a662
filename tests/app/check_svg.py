#!/usr/bin/env python3
"""check_svg.py FILE.svg SERIES...: the file parses as SVG and holds exactly one group
of each named series (class "series", data-series NAME) and no other; a name
written +NAME must also draw something (a line of points, or ticks)."""
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()
if root.tag != SVG + "svg":
    sys.exit(f"root element is {root.tag}, not svg")
groups = [g for g in root.iter(SVG + "g") if g.get("class") == "series"]
names = [g.get("data-series") for g in groups]
for wanted in sys.argv[2:]:
    drawn = wanted.startswith("+")
    wanted = wanted.lstrip("+")
    if names.count(wanted) != 1:
        sys.exit(f"series {wanted}: {names.count(wanted)} groups (have {names})")
    group = groups[names.index(wanted)]
    if drawn and not any(len(e.get("points", "x1")) > 0 for e in group):
        sys.exit(f"series {wanted} draws nothing")
if len(names) != len(sys.argv) - 2:
    sys.exit(f"unexpected series: {names}")
