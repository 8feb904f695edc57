#!/usr/bin/env bash
# What `quietly` of scripts/common.sh shows of the command that it runs, which reads no input:
# nothing when the command succeeds, and all that it printed, on standard error, when it fails,
# with its status. An installation that works thus prints only what is installed.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

# noisy STATUS: prints to both streams and whatever input it is given, and ends with STATUS.
noisy() {
    echo "to output"
    echo "to errors" >&2
    cat
    return "$1"
}

failed=0

# expect CASE STATUS OUTPUT ERRORS: runs `quietly noisy STATUS` with some input, and compares.
expect() {
    local errors_file output errors status
    errors_file=$(mktemp)
    output=$(quietly noisy "$2" 2>"$errors_file" <<<"some input")
    status=$?
    errors=$(<"$errors_file")
    rm -f "$errors_file"
    if [[ $status != "$2" || $output != "$3" || $errors != "$4" ]]; then
        echo "$1: status $status, output '$output', errors '$errors'"
        echo "$1: expected status $2, output '$3', errors '$4'"
        failed=1
    fi
}

expect "a command that succeeds" 0 "" ""
expect "a command that fails" 3 "" $'to output\nto errors'
exit $failed
