#!/usr/bin/env bash
# The translated desktop entry and AppStream metadata pass their validators without a word, carry
# each language's texts, and the metadata lists the languages.
# Usage: desktop_files_valid.sh DESKTOP_ENTRY METAINFO LANGUAGE...
entry=$1 metainfo=$2; shift 2
status=0
fail() { echo "FAIL $*"; status=1; }
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate exit status $?"
[ -z "$report" ] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
for language in "$@"; do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=" "$entry" || fail "$entry: no $key[$language]"
  done
  for element in name summary p; do
    grep -q "<$element xml:lang=\"$language\">" "$metainfo" || fail "$metainfo: no <$element xml:lang=\"$language\">"
  done
  grep -q "<lang>$language</lang>" "$metainfo" || fail "$metainfo: $language not among its languages"
done
[ $status = 0 ] && echo "ok: $entry and $metainfo in $# languages"
exit $status
