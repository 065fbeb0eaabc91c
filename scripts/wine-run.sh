#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest. Wine's output goes to a file,
# not to CTest's pipe: Wine's helper processes inherit a pipe and keep it
# open long after the program ended. A tail of that file carries the output
# to CTest as it comes, so a test that hangs and is stopped at its time-out
# still shows how far it got.
set -u
# Under the second Wine: the same command, in the Debian 13 root.
if [ "${TRINOKE_WINE:-}" = 10 ]; then
  exec env -u TRINOKE_WINE "$(dirname "${BASH_SOURCE[0]}")/debian13-run.sh" "${BASH_SOURCE[0]}" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
for attempt in 1 2 3; do
  log=$(mktemp "${TMPDIR:-/tmp}/trinoke-wine.XXXXXX")
  # The tail ends by itself once this script has ended, however it ended.
  tail -n +1 -s 0.2 -f --pid=$$ "$log" &
  shown=$!
  wine "$@" >"$log" 2>&1 </dev/null
  status=$?
  # Every program run here prints something (GoogleTest always does): a
  # failure with nothing printed is Wine that, under the load of many
  # parallel starts, did not start the program at all. Try again.
  if [ $status -eq 0 ] || [ -s "$log" ]; then break; fi
  kill $shown 2>/dev/null
  wait $shown 2>/dev/null
  rm -f "$log"
  echo "wine-run: attempt $attempt ended with $status and no output" >&2
done
# The tail is still reading what the program wrote last: it stops a moment
# after this script, having shown all of it. The file goes now; the tail
# reads it on through its open descriptor.
rm -f "$log"
exit $status
