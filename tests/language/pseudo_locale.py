#!/usr/bin/env python3
"""A pseudo-translation for msgfilter: one message on standard input, its pseudo text on standard output.

Every letter takes an accent: Latin-1's where it has the letter, else Latin Extended-A's (B's or
Additional's for the few neither has), so that the GUI draws glyphs past code point 255. Each text
grows by 40 % inside white square brackets, as long translations do (not ASCII's: the GUI library
takes "[...]" in a text for its markup). printf directives, and the spaces and newlines at either
end, stay as they are, so that msgfmt -c takes the catalogue. The header (an empty msgid) is given
UTF-8 and English's plural forms.
"""
import math
import os
import re
import sys

ACCENTED = dict(zip(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "áḃçďéḟĝĥîĵķĺṁñöṗɋŕśťûṽŵẋýžÅḂÇĎÉḞĜĤÎĴĶĹṀÑÖṖɊŔŚŤÛṼŴẊÝŽ"))

# A printf directive: a conversion, with its argument's position, flags, width and precision.
DIRECTIVE = re.compile(r"%(?:\d+\$)?[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|j|z|t)?[diouxXeEfFgGaAcspn%]")

GROWTH = 0.4
FILLER = "~"

# Two plural forms, as English has.
PLURAL_FORMS = "Plural-Forms: nplurals=2; plural=(n != 1);"


def accented(text):
    pieces, at = [], 0
    for directive in DIRECTIVE.finditer(text):
        pieces.append("".join(ACCENTED.get(c, c) for c in text[at:directive.start()]))
        pieces.append(directive.group())
        at = directive.end()
    pieces.append("".join(ACCENTED.get(c, c) for c in text[at:]))
    return "".join(pieces)


def pseudo(text):
    # Spaces and newlines at either end stay outside, where the code joins texts by them.
    body = text.strip()
    if not body:
        return text
    lead = text[:len(text) - len(text.lstrip())]
    trail = text[len(text.rstrip()):]
    # The brackets count towards the growth; the filler makes up the rest.
    extra = max(0, math.ceil(len(body) * GROWTH) - 2)
    filler = " " + FILLER * (extra - 1) if extra else ""
    return lead + "\u27e6" + accented(body) + filler + "\u27e7" + trail


def header(text):
    text = re.sub(r"charset=[^\n]*", "charset=UTF-8", text)
    return re.sub(r"Plural-Forms:[^\n]*", PLURAL_FORMS, text)


def main():
    # UTF-8 whatever the locale says.
    text = sys.stdin.buffer.read().decode("utf-8")
    out = header(text) if os.environ.get("MSGFILTER_MSGID") == "" else pseudo(text)
    sys.stdout.buffer.write(out.encode("utf-8"))


if __name__ == "__main__":
    main()
