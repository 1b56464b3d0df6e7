#!/bin/sh
# Runs one test program for CTest. A program that passed but skipped cases
# (QSKIP) ends with a line of its own, which CTest takes for a skip; a program
# that failed, crashed or leaked stays failed, whatever it skipped.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -eq 0 ] && grep -q '^SKIP   : ' "$out"; then
    echo "Passed, with skipped cases."
fi
rm -f "$out"
exit "$status"
