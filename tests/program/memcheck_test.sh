#!/usr/bin/env bash
# Runs a few whole dialogues of the program under valgrind's memcheck: any
# invalid access, use of an uninitialised value or leak fails the test, but
# for the C++ runtime's own pool and the loader's records, which memcheck.supp
# names.
# Exits 77, which CTest counts as skipped, where valgrind cannot run the build.
# Usage: memcheck_test.sh path/to/matinv
set -uo pipefail
matinv=$1
suppressions=$(dirname "$0")/memcheck.supp
failed=0

# run NAME EXPECTED_STATUS INPUT [ARGUMENT...]
run() {
  local status
  printf '%b' "$3" | valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=all --suppressions="$suppressions" "$matinv" "${@:4}" >/dev/null \
    2>"$log"
  status=$?
  # valgrind cannot run every instruction set a -march=native build may use
  # (AVX-512): that is no finding about the program.
  if grep -q "unhandled instruction bytes\|Illegal opcode" "$log"; then
    echo "valgrind cannot run this build's instructions; skipped" >&2
    exit 77
  fi
  if [ "$status" -ne "$2" ]; then
    echo "$1: exit status $status, expected $2" >&2
    cat "$log" >&2
    failed=1
  fi
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
run "normal" 0 '3\n0 2 1\n1 0 3\n2 1 0\n\n'
run "singular" 1 '2\n1 2\n2 4\n\n'
run "above the limit" 3 '25\n1\n5\n\n'
run "garbage" 3 '2\n4 7 -x ?\0\377\n'
# Of rank 17: the exact inverse finds it singular as typed.
full_size="20\n$(for i in $(seq 400); do printf '%d ' $(( (i * 7919) % 1000 )); done)\n\n"
run "full size, singular" 1 "$full_size"
run "full size, exact" 1 "$full_size" --exact
run "exact inverse" 0 '2\n1 1\n1 1.000000001\n\n' --exact
run "fractions" 0 '3\n0 2 1\n1 0 3\n2 1 0.5\n\n' --fractions
exit "$failed"
