#!/usr/bin/env python3
"""The package's documents, made at build time.

  docs.py man PROGRAM VERSION DATE OUT.6.gz   the manual page, from PROGRAM --help
  docs.py gzip IN OUT.gz                      a file compressed as Debian wants (-9, no name or time)

The manual page is made from the program's own --help text, so the two never disagree: the
paragraph after the usage line is the description, "Options:" and "Exit status:" are lists of
items (a name, two spaces or more, its text, continued on indented lines), and the paragraphs
after them are the bug-report lines.
"""
import gzip
import re
import subprocess
import sys


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def items(lines):
    """(name, text) pairs of an indented list."""
    out = []
    for line in lines:
        m = re.match(r"^  (\S.*?)(?:\s{2,}(.*))?$", line)
        if m and not line.startswith("    "):
            out.append([m.group(1), m.group(2) or ""])
        elif out:
            out[-1][1] = (out[-1][1] + " " + line.strip()).strip()
    return out


def man_page(help_text, version, date):
    paragraphs = [p.splitlines() for p in help_text.strip("\n").split("\n\n")]
    usage = paragraphs[0][0]
    if not usage.startswith("Usage: bossdash"):
        sys.exit("docs.py: the help text does not start with its usage line")
    name_line = " ".join(paragraphs[1])
    summary = name_line.split(":", 1)[1].strip().split(". ")[0].rstrip(".")
    out = [
        '.TH BOSSDASH 6 "%s" "bossdash %s" "Games"' % (date, version),
        ".SH NAME",
        "bossdash \\- " + roff(summary),
        ".SH SYNOPSIS",
        ".B bossdash",
        roff(usage[len("Usage: bossdash "):]),
        ".SH DESCRIPTION",
        roff(name_line),
    ]
    for paragraph in paragraphs[2:]:
        title = paragraph[0]
        if title in ("Options:", "Exit status:"):
            out.append(".SH " + ('"EXIT STATUS"' if title == "Exit status:" else "OPTIONS"))
            for name, text in items(paragraph[1:]):
                out += [".TP", ".B " + roff(name), roff(text)]
        elif title.startswith("Report bugs"):
            out += ['.SH "REPORTING BUGS"', roff(" ".join(paragraph))]
        else:
            out += [".PP", roff(" ".join(paragraph))]
    return "\n".join(out) + "\n"


def write_gzip(path, data):
    with open(path, "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))


def main(argv):
    if len(argv) == 6 and argv[1] == "man":
        help_text = subprocess.run([argv[2], "--help"], check=True, capture_output=True,
                                   text=True).stdout
        write_gzip(argv[5], man_page(help_text, argv[3], argv[4]).encode())
    elif len(argv) == 4 and argv[1] == "gzip":
        with open(argv[2], "rb") as f:
            write_gzip(argv[3], f.read())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
