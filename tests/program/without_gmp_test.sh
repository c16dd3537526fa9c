#!/usr/bin/env bash
# Runs the program where GMP's library cannot be loaded: in a mount
# namespace of its own, an empty file over libgmp.so.10. The exact inverse
# is then not computed; the run must end as without it, with the reason
# said once, and no big integer made.
# Exits 77, which CTest counts as skipped, where no such namespace can be
# made (not root, no unshare) or the library is not installed.
# Usage: without_gmp_test.sh path/to/matinv
set -uo pipefail
matinv=$1
library=$(ldconfig -p 2>/dev/null | grep -o '/[^ ]*/libgmp\.so\.10$' | head -n 1)
if [ -z "$library" ] || ! command -v unshare >/dev/null ||
  ! unshare -m true 2>/dev/null; then
  echo "no mount namespace or no libgmp.so.10 here; skipped" >&2
  exit 77
fi
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
failed=0
reason="the exact inverse of A as typed was not computed, as GMP's library could not be loaded"

# run NAME EXPECTED_STATUS EXPECTED_STDERR INPUT [ARGUMENT...]
run() {
  local err status
  err=$(printf '%b' "$4" | unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' \
    sh "$empty" "$(readlink -f "$library")" "$matinv" "${@:5}" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne "$2" ] || [ "$err" != "$3" ]; then
    printf '%s: exit status %s, expected %s; standard error:\n%s\nexpected:\n%s\n' \
      "$1" "$status" "$2" "$err" "$3" >&2
    failed=1
  fi
}

run "an invertible matrix, --exact" 0 \
  "matinv: $reason; the inverse printed is single precision's" '2\n4 7\n2 6\n' --exact
run "no pivot, --fractions" 1 \
  "matinv: $reason; the inverse printed is single precision's
matinv: single precision cannot invert A (elimination found no nonzero pivot), and whether A as typed has an inverse could not be decided" \
  '2\n1 2\n2 4.0000001\n' --fractions
run "no pivot, without an option" 1 \
  "matinv: single precision cannot invert A (elimination found no nonzero pivot), and whether A as typed has an inverse could not be decided: the exact inverse was not computed, as GMP's library could not be loaded" \
  '2\n1 2\n2 4.0000001\n'
run "a well-conditioned matrix needs no exact inverse" 0 "" '2\n4 7\n2 6\n'
exit "$failed"
