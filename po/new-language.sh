#!/usr/bin/env bash
# Starts the catalogue of another language: po/<language>.po from the template, with that
# language's plural forms, and the language in LINGUAS. Translate every text in it; the build then
# compiles it, and the suite checks that it is complete.
# Usage: po/new-language.sh LANGUAGE   (gettext's code for it: it, nl, pt_PT, zh_CN, ...)
set -euo pipefail
language=${1:?usage: po/new-language.sh LANGUAGE}
po=$(cd "$(dirname "$0")" && pwd)
if [ -e "$po/$language.po" ]; then
  echo "po/$language.po is there already" >&2
  exit 1
fi
msginit --no-translator --locale="$language" --input="$po/barrels.pot" --output-file="$po/$language.po"
# LINGUAS: its comment, then the languages in order.
{
  grep '^#' "$po/LINGUAS"
  { grep -v '^#' "$po/LINGUAS"; echo "$language"; } | sort -u
} >"$po/LINGUAS.new"
mv "$po/LINGUAS.new" "$po/LINGUAS"
echo "po/$language.po: translate each msgstr, then build (the suite fails while one is empty or fuzzy)"
