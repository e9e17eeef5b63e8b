#!/usr/bin/env bash
# Every catalogue LINGUAS lists passes msgfmt's checks (formats that match the English, plural
# forms, header) and translates every text, none left fuzzy.
# Usage: catalogues_complete.sh MSGFMT PO_DIR
msgfmt=$1 po=$2
status=0
for language in $(grep -v '^#' "$po/LINGUAS"); do
  if ! report=$("$msgfmt" --check --statistics -o /dev/null "$po/$language.po" 2>&1); then
    echo "FAIL $language.po: $report"; status=1; continue
  fi
  case $report in
    *fuzzy* | *untranslated*) echo "FAIL $language.po is not complete: $report"; status=1 ;;
    *) echo "ok   $language.po: $report" ;;
  esac
done
exit $status
