#!/usr/bin/env bash
# What scripts/common.sh shows of an installation: `quietly` runs a command without input and shows
# nothing of it when it succeeds, and all that it printed, on standard error, when it fails, with
# its status; `install_missing` runs apt through it, so that an installation that works prints only
# what it installs.
set -uo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

failed=0

# check CASE STATUS OUTPUT ERRORS: compares what the last command gave, in $status, $output and
# $errors, with what is expected.
check() {
    if [[ $status != "$2" || $output != "$3" || $errors != "$4" ]]; then
        echo "$1: status $status, output '$output', errors '$errors'"
        echo "$1: expected status $2, output '$3', errors '$4'"
        failed=1
    fi
}

# run COMMAND...: runs it with some input, into $status, $output and $errors.
run() {
    local errors_file
    errors_file=$(mktemp)
    output=$("$@" 2>"$errors_file" <<<"some input")
    status=$?
    errors=$(<"$errors_file")
    rm -f "$errors_file"
}

# noisy STATUS: prints to both streams and whatever input it is given, and ends with STATUS.
noisy() {
    echo "to output"
    echo "to errors" >&2
    cat
    return "$1"
}

run quietly noisy 0
check "a command that succeeds" 0 "" ""
run quietly noisy 3
check "a command that fails" 3 "" $'to output\nto errors'

# Stand-ins for apt-get, which prints as it works and succeeds unless told, for dpkg-query, which
# finds nothing installed, and for sudo, which runs the command as it is, whatever its options.
stand_ins=$(mktemp -d)
trap 'rm -rf "$stand_ins"' EXIT
printf '#!/bin/sh\necho "apt-get $*"\necho "apt-get $* on errors" >&2\nexit "${APT_STATUS:-0}"\n' \
    >"$stand_ins/apt-get"
printf '#!/bin/sh\nexit 1\n' >"$stand_ins/dpkg-query"
printf '#!/bin/sh\nwhile [ "${1#-}" != "$1" ]; do shift; done\n[ $# = 0 ] || exec "$@"\n' \
    >"$stand_ins/sudo"
chmod +x "$stand_ins"/*
PATH=$stand_ins:$PATH

run install_missing some-package
check "an installation that works" 0 "" "$script: installing some-package"
APT_STATUS=100 run install_missing some-package
# The update that fails says that it goes on; the installation that fails ends the script.
[[ $status == 2 && $errors == *"apt-get install"*"on errors"*"cannot install some-package" ]] ||
    { echo "an installation that fails: status $status, errors '$errors'"; failed=1; }
exit $failed
