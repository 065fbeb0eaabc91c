#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest. Wine's output goes to a file,
# not to CTest's pipe: Wine's helper processes inherit a pipe and keep it
# open long after the program ended.
set -u
# Under the second Wine: the same command, in the Debian 13 root.
if [ "${TRINOKE_WINE:-}" = 10 ]; then
  exec env -u TRINOKE_WINE "$(dirname "${BASH_SOURCE[0]}")/debian13-run.sh" "${BASH_SOURCE[0]}" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
log=$(mktemp "${TMPDIR:-/tmp}/trinoke-wine.XXXXXX")
for attempt in 1 2 3; do
  wine "$@" >"$log" 2>&1 </dev/null
  status=$?
  # Every program run here prints something (GoogleTest always does): a
  # failure with nothing printed is Wine that, under the load of many
  # parallel starts, did not start the program at all. Try again.
  if [ $status -eq 0 ] || [ -s "$log" ]; then break; fi
  echo "wine-run: attempt $attempt ended with $status and no output" >&2
done
cat "$log"
rm -f "$log"
exit $status
