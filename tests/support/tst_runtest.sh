#!/bin/bash
# The test runner with stand-ins for a test program: the skip line comes only
# after a pass, the program's exit status is kept, and a program killed as
# CTest kills one on its time limit shows what it wrote and leaves no file;
# a process the program leaves running does not hold the run.
# Usage: tst_runtest.sh RUNNER SCRATCH_DIR
runner=$1
scratch=$2
failures=0

fail() {
    echo "FAIL   : $1"
    printf '%s\n' "$2" | sed 's/^/    /'
    failures=$((failures + 1))
}

check() { # name, expected status, expected output, status, output
    if [ "$4" != "$2" ] || [ "$5" != "$3" ]; then
        fail "$1" "status $4 (expected $2), output:
$5"
    else
        echo "PASS   : $1"
    fi
}

rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
export TMPDIR=$scratch

# stdout and stderr in the order written
skipping='echo "PASS   : a"; echo "SKIP   : b" >&2; echo "Totals: 1 passed"'

out=$(bash "$runner" bash -c "$skipping; exit 0")
check "a pass with a skip ends with the skip line" 0 "PASS   : a
SKIP   : b
Totals: 1 passed
Passed, with skipped cases." $? "$out"

out=$(bash "$runner" bash -c "$skipping; exit 3")
check "a failure with a skip keeps its status, no skip line" 3 "PASS   : a
SKIP   : b
Totals: 1 passed" $? "$out"

out=$(bash "$runner" bash -c 'echo "PASS   : a"; printf "no end of line"')
check "a pass without a skip, its last line unfinished" 0 "PASS   : a
no end of line" $? "$out"

out=$(timeout 2 bash "$runner" bash -c 'echo "PASS   : first"; echo "SKIP   : b"; echo "hanging" >&2; sleep 60')
check "a run killed on its time limit shows how far it got" 124 "PASS   : first
SKIP   : b
hanging" $? "$out"

# A process the test leaves behind keeps the output open; the run ends with the test.
started=$(date +%s%N)
out=$(bash "$runner" bash -c 'echo "PASS   : a"; sleep 30 & echo "$!" >"$TMPDIR/left.pid"; exit 0')
status=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
kill "$(cat "$scratch/left.pid")" 2>/dev/null
rm -f "$scratch/left.pid"
check "a process left running does not hold the run" 0 "PASS   : a" "$status" "$out"
[ "$elapsed_ms" -lt 1000 ] && echo "PASS   : ended in ${elapsed_ms} ms" || fail "ended within a second" "${elapsed_ms} ms"

left=$(ls -A "$scratch")
[ -z "$left" ] && echo "PASS   : no file left behind" || fail "no file left behind" "$left"

echo "Totals: $failures failed"
[ "$failures" -eq 0 ]
