#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest. Wine's output goes to a file,
# not to CTest's pipe: Wine's helper processes inherit a pipe and keep it
# open long after the program ended.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
log=$(mktemp "${TMPDIR:-/tmp}/trinoke-wine.XXXXXX")
wine "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
rm -f "$log"
exit $status
