#!/usr/bin/env python3
"""The English translation of the editor's and the converter's texts.

  scripts/translations.py update   gathers the marked texts into translations/varnet_en.ts, keeping
                                   the translations made and dropping texts no longer in the code
  scripts/translations.py check    fails when a text the user reads has no finished translation

The check fails when the code marks a text the .ts lacks (or the .ts keeps one the code dropped),
when a translation is unfinished or empty or loses a %1 place holder, and when a Japanese string
literal is neither marked for translation nor listed in translations/fixed-texts.txt, the codec
texts that stay as written inside a translated sentence.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TS = ROOT / "translations" / "varnet_en.ts"
FIXED = ROOT / "translations" / "fixed-texts.txt"
LUPDATE = "/usr/lib/qt6/bin/lupdate"
SOURCES = ["src", "tools"]


def lupdate(ts):
    subprocess.run([LUPDATE, "-silent", "-no-obsolete", "-locations", "none",
                    "-tr-function-alias", "translate+=Translate,QT_TRANSLATE_NOOP+=VARNET_TEXT",
                    "-source-language", "ja", "-target-language", "en",
                    *[str(ROOT / s) for s in SOURCES], "-ts", str(ts)], check=True)


def text_of(element):
    """An element's text; lupdate writes the control characters XML cannot hold (a carriage
    return, a form feed) as <byte value="xd"/> elements."""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            value = child.get("value")
            parts.append(chr(int(value[1:], 16) if value.startswith("x") else int(value)))
        parts.append(child.tail or "")
    return "".join(parts)


def messages(ts):
    for context in ElementTree.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, text_of(message.find("source")), message.find("translation")


LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
JAPANESE = re.compile(r'[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]')
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "f": "\f", '"': '"', "\\": "\\", "'": "'"}


def string_literals(text):
    """The string literals of C++ text, adjacent ones joined as the compiler joins them."""
    # Character literals and comments go first, so a quote inside them starts no string.
    text = COMMENT.sub(" ", re.sub(r"'(?:[^'\\\n]|\\.)'", "0", text))
    joined, end = None, None
    for match in LITERAL.finditer(text):
        value = re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), match.group(1))
        if joined is not None and text[end:match.start()].strip() == "":
            joined += value
        else:
            if joined is not None:
                yield joined
            joined = value
        end = match.end()
    if joined is not None:
        yield joined


def check():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        fresh = Path(work) / TS.name
        shutil.copy(TS, fresh)
        lupdate(fresh)
        if fresh.read_bytes() != TS.read_bytes():
            failures.append(f"{TS.relative_to(ROOT)} is not up to date with the code's marked "
                            "texts: run scripts/translations.py update and translate what it adds")
    sources = set()
    for context, source, translation in messages(TS):
        sources.add(source)
        where = f"{context}: {source!r}"
        if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                               "obsolete"):
            failures.append(f"unfinished translation of {where}")
        elif not text_of(translation).strip():
            failures.append(f"empty translation of {where}")
        elif sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text_of(translation))):
            failures.append(f"the translation of {where} changes its place holders")
    fixed = set(FIXED.read_text(encoding="utf-8").splitlines()) if FIXED.exists() else set()
    for folder in SOURCES:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for literal in string_literals(path.read_text(encoding="utf-8")):
                if JAPANESE.search(literal) and literal not in sources and literal not in fixed:
                    failures.append(f"{path.relative_to(ROOT)}: {literal!r} is not translated")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["update"]:
        lupdate(TS)
        sys.exit(0)
    if sys.argv[1:] == ["check"]:
        sys.exit(check())
    sys.exit(__doc__)
