#!/bin/sh
# One fuzz target as a test: run_target.sh <program> <finds folder> <seconds> <seconds per input>
# <MB> <seed folder>... The inputs it adds to its corpus and any input that fails go into the finds
# folder (its corpus/ and the files crash-*, timeout-*, oom-*), so a run starts where the last one
# ended. Its output goes to fuzz.log there, its final coverage line to coverage, and the
# functions of the program its corpus reached or missed, with their edges, to functions.
set -u
program=$1 finds=$2 seconds=$3 per_input=$4 megabytes=$5
shift 5
name=$(basename "$program")
mkdir -p "$finds/corpus"
seeds=""
for folder in "$@"; do
  if [ -d "$folder" ]; then seeds="$seeds $folder"; fi
done
# shellcheck disable=SC2086
"$program" -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb="$megabytes" \
  -print_coverage=1 -artifact_prefix="$finds/" "$finds/corpus" $seeds > "$finds/output" 2>&1
status=$?
grep -E "^(UN)?COVERED_FUNC: " "$finds/output" > "$finds/functions"
grep -v -E "^(UN)?COVERED_(FUNC|PC): |^  UNCOVERED_PC: " "$finds/output" > "$finds/fuzz.log"
rm -f "$finds/output"
final=$(grep -E "^#[0-9]+[[:space:]]+DONE" "$finds/fuzz.log" | tail -n 1 | sed -E 's/^#[0-9]+[[:space:]]+DONE[[:space:]]+//')
if [ -z "$final" ]; then
  final=$(grep -E "^#[0-9]+.* cov: " "$finds/fuzz.log" | tail -n 1 | sed -E 's/^#[0-9]+[[:space:]]+[A-Z]+[[:space:]]+//')
fi
echo "$name: ${final:-no coverage line}" | tee "$finds/coverage"
if [ "$status" -ne 0 ]; then
  tail -n 80 "$finds/fuzz.log"
fi
exit "$status"
