#!/bin/bash
# Runs one test program for CTest. A program that passed but skipped cases
# (QSKIP) ends with a line of its own, which CTest takes for a skip; a program
# that failed, crashed or leaked stays failed, whatever it skipped.
# The output is passed on line by line as it comes, so that a program killed
# for taking too long shows how far it got. The run ends with the program:
# a process it left behind may keep the output open, so the end of the
# output is marked rather than waited for.

end_mark="-- end of test output $$.$RANDOM$RANDOM --"

# Copies its input through up to the end mark; succeeds when a line told of a
# skipped case. The mark follows a line break of its own, which is not passed
# on. Told to stop along with the program, it still passes on what the
# program wrote before it died.
pass_on() {
    trap '' TERM INT
    local line skipped=1 held_empty=0
    while IFS= read -r line || [ -n "$line" ]; do
        [ "$line" = "$end_mark" ] && break
        [ "$held_empty" -eq 1 ] && printf '\n'
        held_empty=0
        if [ -z "$line" ]; then
            held_empty=1
            continue
        fi
        printf '%s\n' "$line"
        [[ $line == 'SKIP   : '* ]] && skipped=0
    done
    return "$skipped"
}

exec {output}> >(pass_on)
passer=$!
"$@" >&"$output" 2>&1 {output}>&-
status=$?
printf '\n%s\n' "$end_mark" >&"$output"
exec {output}>&-
wait "$passer"
skipped=$?
if [ "$status" -eq 0 ] && [ "$skipped" -eq 0 ]; then
    echo "Passed, with skipped cases."
fi
exit "$status"
