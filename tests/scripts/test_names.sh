#!/usr/bin/env bash
# Every ctest test of a build has a name of its own that stays the same from build to build, so
# that a failing case can be named and run again: no name carries a dump of a parameter's bytes.
#   tests/scripts/test_names.sh <build-dir>
set -euo pipefail
cd "$1"
names=$(ctest -N | sed -n -E 's/^ *Test +#[0-9]+: //p')
[ -n "$names" ] || { echo "FAIL: ctest lists no tests in $1" >&2; exit 1; }
if dumps=$(grep -E '#|GetParam|object <' <<<"$names"); then
    echo "FAIL: test names that carry a parameter's value rather than its case's name:" >&2
    cut -c1-160 <<<"$dumps" >&2
    exit 1
fi
echo "$(wc -l <<<"$names") test names, each its case's own"
