#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time,
# starting from the seed corpus in fuzz/corpus (copied, so the repository
# stays as it is). A finding is kept in fuzz/findings and fails the run.
# Usage: fuzz/run.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in dialogue_fuzz inverse_fuzz; do
  corpus="$work/${target%_fuzz}"
  mkdir -p "$corpus"
  cp fuzz/corpus/"${target%_fuzz}"/* "$corpus"/
  echo "== $target for $seconds s"
  if (cd "$work" && "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus" >"$work/$target.log" 2>&1); then
    grep -E 'DONE|stat::number_of_executed_units' "$work/$target.log"
  else
    tail -n 40 "$work/$target.log"
    mkdir -p fuzz/findings
    cp "$work"/crash-* "$work"/timeout-* "$work"/oom-* fuzz/findings/ 2>/dev/null || true
    echo "$target: finding kept in fuzz/findings" >&2
    status=1
  fi
done
exit "$status"
