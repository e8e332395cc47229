#!/usr/bin/env python3
"""Writes a Debian package's changelog and machine-readable copyright file.

  debdocs.py changelog --out FILE.gz --source NAME --version V --maintainer M --tree DIR
      The changelog from the git history of DIR: one entry per version of the
      project (the commits that set `project(NDIRelmo VERSION ...)` start one),
      a line per commit. Without a history, one entry for the version.
  debdocs.py copyright --out FILE --maintainer M --holder H --tree DIR
                       [--part PARAGRAPH ...] [--npm PACKAGE_DIR:FILE,FILE ...] --licenses DIR
      The project's terms, the third-party parts the sources carry (a
      paragraph file each, whose files must exist), then each embedded npm
      package: its name, version, copyright and licence from its own
      package.json, NOTICE and LICENSE, and the notices of the libraries a
      bundled file carries (its webpack FILE.LICENSE.txt). A licence it
      cannot name stops the build.

A file is written only when its text changes, so a build that changed nothing
leaves it (and what is made from it) alone.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import textwrap
import time

DAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")
VERSION_LINE = re.compile(r"^project\(NDIRelmo VERSION ([0-9.]+)", re.M)


def write_if_changed(path, text):
    """True when the file was written."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def gzip_to(gzip, path, out):
    """gzip -9n: the smallest file, without name or time stamp (same bytes each build)."""
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        subprocess.run([gzip, "-9nc", path], stdout=f, check=True)
    os.replace(tmp, out)


def git(tree, *args):
    """Output of git in tree, or None where there is no git or no history."""
    try:
        done = subprocess.run(["git", "-C", tree, *args], capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    return done.stdout.decode("utf-8", "replace")


def source_date():
    """The build's time: SOURCE_DATE_EPOCH where set (reproducible builds), else now."""
    return int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))


def rfc2822(stamp):
    # Names by hand: strftime's would follow the build machine's locale.
    t = time.gmtime(stamp)
    return "%s, %02d %s %04d %02d:%02d:%02d +0000" % (
        DAYS[t.tm_wday], t.tm_mday, MONTHS[t.tm_mon - 1], t.tm_year, t.tm_hour, t.tm_min, t.tm_sec)


def history(tree):
    """[(hash, unix time, subject)] oldest first, or [] without a history."""
    out = git(tree, "log", "--no-merges", "--reverse", "-z", "--format=%H%x1f%ct%x1f%s")
    if not out:
        return []
    commits = []
    for record in out.split("\0"):
        record = record.strip("\n")
        if record:
            sha, stamp, subject = record.split("\x1f", 2)
            commits.append((sha, int(stamp), subject.strip()))
    return commits


def version_starts(tree):
    """{commit: version} for the commits that set the project's version."""
    out = git(tree, "log", "--no-merges", "--format=%H", "-G", r"^project\(NDIRelmo VERSION", "--", "CMakeLists.txt")
    starts = {}
    for sha in (out or "").split():
        text = git(tree, "show", sha + ":CMakeLists.txt") or ""
        found = VERSION_LINE.search(text)
        if found:
            starts[sha] = found.group(1)
    return starts


def entry(source, version, items, maintainer, stamp):
    lines = ["%s (%s) unstable; urgency=medium" % (source, version), ""]
    for item in items:
        # Debian's tools read lines of at most 80 characters.
        lines += textwrap.wrap(item, 80, initial_indent="  * ", subsequent_indent="    ",
                               break_long_words=False, break_on_hyphens=False) or ["  *"]
    lines += ["", " -- %s  %s" % (maintainer, rfc2822(stamp)), ""]
    return "\n".join(lines)


def changelog(args):
    commits = history(args.tree)
    if not commits:
        return entry(args.source, args.version, ["Built from a source tree without its history."],
                     args.maintainer, source_date())
    starts = version_starts(args.tree)
    groups = []  # [version, [commits]] oldest first
    for commit in commits:
        if not groups or commit[0] in starts:
            groups.append([starts.get(commit[0], args.version), []])
        groups[-1][1].append(commit)
    # The newest entry is the version being built, also where the tree
    # changed it since the last commit.
    groups[-1][0] = args.version
    entries = []
    for version, members in reversed(groups):
        entries.append(entry(args.source, version, [c[2] for c in reversed(members)],
                             args.maintainer, members[-1][1]))
    return "\n".join(entries)


# ---- copyright --------------------------------------------------------------------

# The licences a notice may name, as their DEP-5 short names.
LICENCE_PATTERNS = (
    (re.compile(r"\bMIT\b"), "MIT"),
    (re.compile(r"\bBSD-3-Clause\b", re.I), "BSD-3-clause"),
    (re.compile(r"\bApache(?:-2\.0| license,? (?:version )?2\.0)", re.I), "Apache-2.0"),
    (re.compile(r"\bMozilla Public License,? (?:version )?2\.0|\bMPL-2\.0", re.I), "MPL-2.0"),
)
COMMON_LICENCES = "/usr/share/common-licenses"
# "Copyright (c) HOLDER", "(c) HOLDER", "Copyright 2020 HOLDER"; not the
# words "copyright notice" or "copyright holders" of a licence text.
COPYRIGHT_LINE = re.compile(r"(?:copyright\s*(?:\(c\)|©)|\(c\)|©|copyright\s+(?=\d{4}))\s*(.+)", re.I)


def field(name, value):
    """A DEP-5 field; continuation lines indented, blank ones as ' .'."""
    lines = value.strip("\n").split("\n")
    out = ["%s: %s" % (name, lines[0].strip())] if lines[0].strip() else ["%s:" % name]
    for line in lines[1:]:
        out.append(" " + line.rstrip() if line.strip() else " .")
    return "\n".join(out)


def paragraph(*fields):
    return "\n".join(field(n, v) for n, v in fields if v is not None) + "\n"


def clean_notice_line(line):
    return re.sub(r"^\s*(?:/\*+!?|\*+/?|\*)?\s*", "", line).rstrip().rstrip("*/").rstrip()


def notice_blocks(path):
    """The comment blocks of a webpack FILE.LICENSE.txt, each as its lines."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    blocks = []
    for raw in re.findall(r"/\*.*?\*/", text, re.S):
        lines = [clean_notice_line(l) for l in raw.split("\n")]
        while lines and not lines[0]:
            lines.pop(0)
        while lines and not lines[-1]:
            lines.pop()
        blocks.append(lines)
    return blocks


def licences_of(text, where):
    names = [name for pattern, name in LICENCE_PATTERNS if pattern.search(text)]
    if not names:
        sys.exit("debdocs: no licence this build knows is named in %s:\n%s\n"
                 "add it to LICENCE_PATTERNS in %s (and its text to the licences folder)"
                 % (where, text, __file__))
    return names


def holders_of(lines):
    holders = []
    for line in lines:
        found = COPYRIGHT_LINE.search(line)
        if found:
            # One-line notices go on after the holder ("| Released under ...").
            holder = found.group(1).split(" | ")[0].strip(" ,")
            if holder:
                holders.append(holder)
    return holders


def authors_of(lines):
    """Holders of a notice without a copyright line: its @author, or the name
    after the licence in a one-line notice ("ieee754. BSD-3-Clause License. NAME <url>")."""
    found = [l.split("@author", 1)[1].strip() for l in lines if "@author" in l]
    if not found and len(lines) == 1:
        parts = [p.strip() for p in lines[0].split(". ")]
        if len(parts) >= 3 and "<" in parts[-1]:
            found = [parts[-1]]
    return found


def copyright_years(tree):
    out = git(tree, "log", "--format=%ct")
    stamps = [int(s) for s in (out or "").split()] or [source_date()]
    first, last = time.gmtime(min(stamps)).tm_year, time.gmtime(max(stamps)).tm_year
    return str(first) if first == last else "%d-%d" % (first, last)


def unique(items):
    seen = []
    for item in items:
        if item not in seen:
            seen.append(item)
    return seen


def npm_paragraphs(tree, spec, used):
    package_dir, _, files = spec.partition(":")
    with open(os.path.join(package_dir, "package.json"), encoding="utf-8") as f:
        meta = json.load(f)
    name, version = meta["name"], meta.get("version", "")
    licence = meta.get("license")
    if not isinstance(licence, str) or not licence:
        sys.exit("debdocs: %s names no licence in its package.json" % package_dir)
    licences_of(licence, os.path.join(package_dir, "package.json"))
    used.append(licence)
    holders = []
    notice = os.path.join(package_dir, "NOTICE")
    if os.path.exists(notice):
        with open(notice, encoding="utf-8") as f:
            holders += holders_of(f.read().split("\n"))
    licence_file = os.path.join(package_dir, "LICENSE")
    if not holders and os.path.exists(licence_file):
        with open(licence_file, encoding="utf-8") as f:
            holders += [h for h in holders_of(f.read().split("\n")) if not h.startswith("[")]
    if not holders:
        author = meta.get("author")
        author = author.get("name") if isinstance(author, dict) else author
        holders += [author] if author else [c for c in meta.get("contributors", []) if isinstance(c, str) and "<" in c]
    if not holders:
        sys.exit("debdocs: no copyright holder found for %s (NOTICE, LICENSE or package.json author)" % package_dir)
    where = os.path.relpath(package_dir, tree)
    embedded = [f for f in files.split(",") if f]
    out = [paragraph(("Files", where + "/*"), ("Copyright", "\n".join(unique(holders))), ("License", licence),
                     ("Comment", "npm package %s %s; the program embeds %s." % (name, version, ", ".join(embedded))))]
    # A bundle's own notices: the libraries it carries, each named.
    for embedded_file in embedded:
        notices = os.path.join(package_dir, embedded_file + ".LICENSE.txt")
        if not os.path.exists(notices):
            continue
        bundle_holders, bundle_licences, texts = list(holders), [licence], []
        for lines in notice_blocks(notices):
            block = "\n".join(lines)
            bundle_licences += licences_of(block, notices)
            bundle_holders += holders_of(lines) or authors_of(lines)
            texts.append(block)
        bundle_licences = unique(bundle_licences)
        used += bundle_licences
        out.append(paragraph(
            ("Files", "%s/%s" % (where, embedded_file)),
            ("Copyright", "\n".join(unique(bundle_holders))),
            ("License", " and ".join(bundle_licences)),
            ("Comment", "%s bundles these libraries; their notices as the bundle carries them:\n\n%s"
             % (embedded_file, "\n\n".join(texts)))))
    return out


def part_paragraph(tree, path, used):
    """A DEP-5 paragraph kept for a third-party part the sources carry; each
    file it names must be in the tree, so a moved or removed part stops the
    build instead of leaving a stale paragraph."""
    with open(path, encoding="utf-8") as f:
        text = f.read().strip("\n") + "\n"
    files = re.search(r"^Files: (.+)$", text, re.M)
    licence = re.search(r"^License: (\S+)$", text, re.M)
    if not files or not licence:
        sys.exit("debdocs: %s needs a Files and a License line" % path)
    for name in files.group(1).split():
        if not os.path.exists(os.path.join(tree, name)):
            sys.exit("debdocs: %s names %s, which is not in the source tree" % (path, name))
    used.append(licence.group(1))
    return text


def licence_paragraph(name, licences_dir):
    common = os.path.join(COMMON_LICENCES, name)
    if os.path.exists(common):
        return paragraph(("License", "%s\nOn Debian systems the full text of this licence is in\n%s." % (name, common)))
    own = os.path.join(licences_dir, name)
    if not os.path.exists(own):
        sys.exit("debdocs: no text for the licence %s: add it as %s" % (name, own))
    with open(own, encoding="utf-8") as f:
        return paragraph(("License", name + "\n" + f.read()))


def copyright_file(args):
    used = []
    third = []
    for part in args.part or []:
        third.append(part_paragraph(args.tree, part, used))
    for spec in args.npm or []:
        third += npm_paragraphs(args.tree, spec, used)
    with open(os.path.join(args.licenses, "NDIRelmo"), encoding="utf-8") as f:
        own_terms = f.read()
    parts = [
        paragraph(("Format", "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
                  ("Upstream-Name", "NDIRelmo"), ("Upstream-Contact", args.maintainer)),
        paragraph(("Files", "*"), ("Copyright", "%s %s" % (copyright_years(args.tree), args.holder)),
                  ("License", "NDIRelmo")),
    ] + third + [paragraph(("License", "NDIRelmo\n" + own_terms))]
    parts += [licence_paragraph(name, args.licenses) for name in unique(used)]
    return "\n".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="what", required=True)
    c = sub.add_parser("changelog")
    c.add_argument("--source", required=True)
    c.add_argument("--version", required=True)
    c.add_argument("--gzip", default="gzip", help="the gzip program; --out names the .gz file")
    r = sub.add_parser("copyright")
    r.add_argument("--holder", required=True)
    r.add_argument("--npm", action="append", help="PACKAGE_DIR:FILE,FILE embedded from an npm package")
    r.add_argument("--part", action="append", help="a DEP-5 paragraph file of a third-party part in the sources")
    r.add_argument("--licenses", required=True)
    for p in (c, r):
        p.add_argument("--out", required=True)
        p.add_argument("--maintainer", required=True)
        p.add_argument("--tree", required=True)
    args = parser.parse_args()
    if args.what == "copyright":
        write_if_changed(args.out, copyright_file(args))
        return
    plain = re.sub(r"\.gz$", "", args.out)
    if write_if_changed(plain, changelog(args)) or not os.path.exists(args.out):
        gzip_to(args.gzip, plain, args.out)


if __name__ == "__main__":
    main()
