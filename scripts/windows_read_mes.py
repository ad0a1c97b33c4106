#!/usr/bin/env python3
"""The two read-mes of the Windows zip, 使用说明.txt and README.txt, from their one source,
dist-files/windows/read-mes.txt, in which every paragraph stands in both languages:

    === 中文标题 | English title      the title, underlined with '='
    --- 中文小标题 | English heading  a section, its heading underlined with '-'
    zh:                               a paragraph in Chinese: the lines below, to the next marker
    en:                               the same paragraph in English, right after its zh:
    both:                             lines that both texts carry as they stand (commands)

Lines that begin with '#' are comments. Blocks are set apart by a blank line, except the
first of a section, which follows its heading, and a list item ('- ', '1. ') that follows
another.

The source is refused, with the line named, when a paragraph lacks its other half, and when
the halves disagree on what they quote: a word in Latin letters or digits of the Chinese half
(a command, a file name, a version) missing from the English half, or Chinese text of the
English half (a text of the program) missing from the Chinese half.

    python3 windows_read_mes.py <source> zh|en <version>   that read-me, on stdout, with
                                                         @VERSION@ filled in
    python3 windows_read_mes.py <source> check             the checks only
"""

import re
import sys
import unicodedata
from dataclasses import dataclass, field

LANGUAGES = ("zh", "en")
LATIN_WORD = re.compile(r"[A-Za-z0-9@][A-Za-z0-9_+\-@]*(?:\.[A-Za-z0-9_+\-@]+)*")
CHINESE_RUN = re.compile(r"[\u3000-\u303f\u3400-\u4dbf\u4e00-\u9fff\uff00-\uffef]+")
LIST_ITEM = re.compile(r"(- |\d+\. )")


class SourceError(Exception):
    pass


@dataclass
class Block:
    line: int
    texts: dict = field(default_factory=dict)  # language -> list of lines
    heading: str = ""  # "=" or "-" for a title or a section heading


def parse(lines):
    blocks = []
    current = None  # the list that the lines go to
    for number, raw in enumerate(lines, start=1):
        line = raw.rstrip("\n").rstrip()
        if line.startswith("#"):
            continue
        marker = line[:3] if line[:4] in ("=== ", "--- ") else line
        if marker in ("===", "---"):
            halves = line[4:].split(" | ")
            if len(halves) != 2 or not all(half.strip() for half in halves):
                raise SourceError(f"line {number}: a heading needs 'Chinese | English'")
            block = Block(number, heading=marker[0])
            block.texts = {"zh": [halves[0].strip()], "en": [halves[1].strip()]}
            blocks.append(block)
            current = None
        elif line in ("zh:", "en:", "both:"):
            language = line[:-1]
            pending = blocks and not blocks[-1].heading and "en" not in blocks[-1].texts
            if language == "en":
                if not pending:
                    raise SourceError(f"line {number}: en: without the zh: it translates")
                blocks[-1].texts["en"] = current = []
                continue
            if pending:
                raise SourceError(f"line {blocks[-1].line}: zh: without its en:")
            block = Block(number)
            current = block.texts["zh"] = []
            if language == "both":
                block.texts["en"] = current
            blocks.append(block)
        elif current is not None:
            current.append(line)
        elif line:
            raise SourceError(f"line {number}: text outside a zh:, en: or both: block")
    if blocks and not blocks[-1].heading and "en" not in blocks[-1].texts:
        raise SourceError(f"line {blocks[-1].line}: zh: without its en:")
    return blocks


def trimmed(lines):
    start, end = 0, len(lines)
    while start < end and not lines[start]:
        start += 1
    while end > start and not lines[end - 1]:
        end -= 1
    return lines[start:end]


def check(blocks):
    if not blocks or blocks[0].heading != "=":
        raise SourceError("the source does not begin with its title (=== ...)")
    for block in blocks:
        zh, en = ("\n".join(block.texts[language]) for language in LANGUAGES)
        if not trimmed(block.texts["zh"]) or not trimmed(block.texts["en"]):
            raise SourceError(f"line {block.line}: an empty block")
        for word in LATIN_WORD.findall(zh):
            if not re.search(rf"(?<![A-Za-z0-9]){re.escape(word)}(?![A-Za-z0-9])", en):
                raise SourceError(f"line {block.line}: '{word}' is in the Chinese text only")
        # Chinese runs on across its line breaks.
        zh_unwrapped = re.sub(r"\s+", "", zh)
        for run in CHINESE_RUN.findall(en):
            if run not in zh_unwrapped:
                raise SourceError(f"line {block.line}: '{run}' is in the English text only")


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def render(blocks, language, version):
    out = []
    previous = None  # the block before: "=" or "-" for a heading, "item", or "text"
    for block in blocks:
        lines = [line.replace("@VERSION@", version) for line in trimmed(block.texts[language])]
        kind = block.heading or ("item" if LIST_ITEM.match(lines[0]) else "text")
        if previous not in (None, "-") and not (kind == previous == "item"):
            out.append("")
        if block.heading:
            out += [lines[0], block.heading * width(lines[0])]
        else:
            out += lines
        previous = kind
    return "\n".join(out) + "\n"


def main(argv):
    arguments = argv[1:]
    if not (arguments[1:] == ["check"] or (len(arguments) == 3 and arguments[1] in LANGUAGES)):
        print("usage: windows_read_mes.py <source> zh|en <version> | <source> check", file=sys.stderr)
        return 2
    try:
        with open(arguments[0], encoding="utf-8") as source:
            blocks = parse(source.readlines())
        check(blocks)
    except SourceError as error:
        print(f"{arguments[0]}: {error}", file=sys.stderr)
        return 1
    if arguments[1] != "check":
        sys.stdout.buffer.write(render(blocks, arguments[1], arguments[2]).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
