#!/bin/bash
# Runs one test program for CTest. A program that passed but skipped cases
# (QSKIP) ends with a line of its own, which CTest takes for a skip; a program
# that failed, crashed or leaked stays failed, whatever it skipped.
# The output is passed on line by line as it comes, so that a program killed
# for taking too long shows how far it got.

# Copies its input through; succeeds when a line told of a skipped case.
# Told to stop along with the program, it still passes on what the program
# wrote before it died.
pass_on() {
    trap '' TERM INT
    local line skipped=1
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line"
        [[ $line == 'SKIP   : '* ]] && skipped=0
    done
    return "$skipped"
}

"$@" 2>&1 | pass_on
statuses=("${PIPESTATUS[@]}")
if [ "${statuses[0]}" -eq 0 ] && [ "${statuses[1]}" -eq 0 ]; then
    echo "Passed, with skipped cases."
fi
exit "${statuses[0]}"
