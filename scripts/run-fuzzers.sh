#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time over a scratch copy of its
# corpus (the committed corpus is not changed), as many at a time as the machine has cores. Fails on
# any crash, leak, timeout or sanitizer report.
#   scripts/run-fuzzers.sh <fuzz build folder> [seconds per target, default 30]
set -euo pipefail
build=${1:?usage: run-fuzzers.sh <fuzz build folder> [seconds]}
seconds=${2:-30}
repo=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cores=$(nproc)

# fuzz_one <fuzzer>: one target's run; its report goes to <name>.report, its status to <name>.failed.
fuzz_one() {
  local fuzzer=$1 name=${1##*/fuzz_}
  mkdir -p "$scratch/$name" "$scratch/artifacts-$name"
  cp -r "$repo/tests/fuzz/corpus/$name/." "$scratch/$name/" 2>/dev/null || true
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$scratch/artifacts-$name/" "$scratch/$name" > "$scratch/$name.log" 2>&1; then
    {
      echo "fuzz: $name FAILED; last lines of its log:"
      tail -n 40 "$scratch/$name.log"
      for artifact in "$scratch/artifacts-$name"/*; do
        [ -e "$artifact" ] && echo "fuzz: reproducer $(basename "$artifact"): $(od -An -tx1 "$artifact" | head -c 600)"
      done
    } > "$scratch/$name.report"
    touch "$scratch/$name.failed"
  else
    grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$scratch/$name.log" | tail -n 2 > "$scratch/$name.report" || true
  fi
}

names=()
for fuzzer in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  names+=("${fuzzer##*/fuzz_}")
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
    wait -n || true
  done
  echo "fuzz: ${names[-1]} for ${seconds}s"
  fuzz_one "$fuzzer" &
done
wait

status=0
for name in "${names[@]}"; do
  echo "fuzz: $name"
  cat "$scratch/$name.report"
  [ ! -e "$scratch/$name.failed" ] || status=1
done
exit $status
