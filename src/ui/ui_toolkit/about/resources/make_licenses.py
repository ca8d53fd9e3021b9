#!/usr/bin/env python3
"""Builds licenses.txt, the third-party notices the about box shows.

Each library the program links (see scripts/deps.sh and the CMake link lines)
is listed with the Debian package that ships it; its notice is that package's
copyright file, taken whole. Run again after a dependency is added or removed.
"""
import pathlib
import sys

DOC = pathlib.Path("/usr/share/doc")

# (shown name, package whose copyright file holds the notice)
LIBRARIES = [
    ("Qt 5 (Core, Gui, Widgets, Network, Xml, Concurrent, OpenGL)", "libqt5core5a"),
    ("Qt 5 Svg", "libqt5svg5"),
    ("Qt 5 WebKit", "libqt5webkit5"),
    ("OpenMesh", "libopenmesh-dev"),
    ("Embree", "libembree3-3"),
    ("oneTBB", "libtbb12"),
    ("nanoflann", "libnanoflann-dev"),
    ("meshoptimizer", "libmeshoptimizer-dev"),
    ("FFmpeg (libavcodec, libavformat, libavutil, libswscale)", "libavcodec59"),
    ("Xerces-C++", "libxerces-c3.2"),
    ("zlib", "zlib1g"),
    ("minizip", "libminizip1"),
    ("libjpeg-turbo", "libjpeg62-turbo"),
    ("libpng", "libpng16-16"),
    ("Open Asset Import Library", "libassimp5"),
    ("CGAL", "libcgal-dev"),
    ("Eigen", "libeigen3-dev"),
    ("spdlog", "libspdlog1.10"),
    ("fmt", "libfmt9"),
]

RULE = "=" * 78


def main() -> int:
    out = pathlib.Path(__file__).with_name("licenses.txt")
    parts = ["Third-party software notices", "",
             "This program uses the following libraries. Their copyright and licence",
             "notices follow, each as its distribution ships it.", ""]
    parts += ["  - " + name for name, _ in LIBRARIES]
    parts.append("")
    for name, package in LIBRARIES:
        path = DOC / package / "copyright"
        if not path.is_file():
            print(f"missing notice of {name}: {path}", file=sys.stderr)
            return 1
        text = path.read_text(encoding="utf-8", errors="replace").rstrip()
        parts += [RULE, name, RULE, "", text, ""]
    out.write_text("\n".join(parts) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
