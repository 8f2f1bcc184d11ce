#!/usr/bin/env bash
# A small mutation run for maintainers: puts each single-line fault of a list into the source,
# builds incrementally into build-mutate/, runs the suite, puts the line back and says whether
# the suite caught the fault. Not part of the test command.
#
#   bash scripts/mutate.sh                      # every fault of scripts/mutations.txt
#   bash scripts/mutate.sh --only 3,7           # the list's 3rd and 7th faults
#   bash scripts/mutate.sh --tests 'engine|search'   # a chosen part of the suite (ctest -R)
#   bash scripts/mutate.sh --check              # only find each fault's line, build nothing
#
# Options: --list FILE (default scripts/mutations.txt), --only N[,N...], --tests REGEX,
# --exclude REGEX (ctest -E; default the packaging test), --jobs N, --check.
# Exit status: 0 when every fault was found and caught, 1 otherwise, 2 on bad use or a suite
# that fails with no fault in it.
set -uo pipefail
shopt -u patsub_replacement 2>/dev/null || true  # "&" in a fault's text stays "&"
cd "$(dirname "$0")/.."
root=$(pwd)

list=scripts/mutations.txt
only=""
tests=""
exclude="^test_package$"
jobs=$(nproc)
check=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --list) list=$2; shift 2 ;;
    --only) only=",$2,"; shift 2 ;;
    --tests) tests=$2; shift 2 ;;
    --exclude) exclude=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --check) check=true; shift ;;
    *) echo "mutate.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[[ -f $list ]] || { echo "mutate.sh: no list '$list'" >&2; exit 2; }

build=build-mutate
log=$build/mutate-logs
mkdir -p "$log"
backup=""
target=""

restore() {
  if [[ -n $backup && -f $backup ]]; then
    cat "$backup" >"$target" && rm -f "$backup"
  fi
  backup=""
}
trap 'restore; exit 130' INT TERM
trap restore EXIT

build_tree() {
  cmake --build "$build" -j"$jobs" >"$1" 2>&1
}

run_suite() {
  local args=(--test-dir "$build" -j"$jobs" --timeout 120 --stop-on-failure --output-on-failure)
  [[ -n $tests ]] && args+=(-R "$tests")
  [[ -n $exclude ]] && args+=(-E "$exclude")
  ctest "${args[@]}" >"$1" 2>&1
}

# Prints the number of the line holding `from` nearest the hint, or nothing.
find_line() {
  local file=$1 hint=$2 from=$3 best="" n=0 line
  while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    [[ $line == *"$from"* ]] || continue
    if [[ -z $best ]] || (((n > hint ? n - hint : hint - n) < (best > hint ? best - hint : hint - best))); then
      best=$n
    fi
  done <"$file"
  echo "$best"
}

# Writes the file with `from` replaced by `to` on line `at` (the first occurrence there).
apply_fault() {
  local file=$1 at=$2 from=$3 to=$4 n=0 line
  local out
  out=$(mktemp "$build/mutant.XXXXXX")
  while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    if ((n == at)); then
      printf '%s\n' "${line/"$from"/"$to"}"
    else
      printf '%s\n' "$line"
    fi
  done <"$file" >"$out"
  cat "$out" >"$file"
  rm -f "$out"
}

# file, hint, from, to and what from one line of the list; "to" may be empty (text removed).
split_entry() {
  local rest=$1
  file=${rest%%$'\t'*} rest=${rest#*$'\t'}
  hint=${rest%%$'\t'*} rest=${rest#*$'\t'}
  from=${rest%%$'\t'*} rest=${rest#*$'\t'}
  to=${rest%%$'\t'*}
  what=""
  [[ $rest == *$'\t'* ]] && what=${rest#*$'\t'}
}

if ! $check; then
echo "mutate.sh: building the tree as it stands in $build/"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDUCTON_WERROR=OFF \
  -DDUCTON_BENCHMARKS=OFF >"$log/configure.log" 2>&1 || {
  echo "mutate.sh: configuring failed, see $log/configure.log" >&2
  exit 2
}
if ! build_tree "$log/clean-build.log" || ! run_suite "$log/clean-suite.log"; then
  echo "mutate.sh: the suite fails without a fault, see $log/clean-*.log" >&2
  exit 2
fi
fi

caught=0 survived=0 missing=0 broken=0 number=0
survivors=()
while IFS= read -r -u 3 entry || [[ -n $entry ]]; do
  [[ -z ${entry// /} || $entry == \#* ]] && continue
  number=$((number + 1))
  [[ -n $only && $only != *",$number,"* ]] && continue
  tabs=${entry//[^$'\t']/}
  split_entry "$entry"
  label="$number. $file:$hint ${what:-}"
  if ((${#tabs} < 3)) || [[ -z $from || ! $hint =~ ^[0-9]+$ ]]; then
    echo "BAD LIST   $label: a line needs file, line, from and to, separated by tabs"
    missing=$((missing + 1))
    continue
  fi
  at=""
  [[ -f $file ]] && at=$(find_line "$file" "$hint" "$from")
  if [[ -z $at ]]; then
    echo "NOT FOUND  $label: no line of $file holds '$from' any more"
    missing=$((missing + 1))
    continue
  fi
  if $check; then
    [[ $at != "$hint" ]] && echo "MOVED      $label: now at line $at"
    caught=$((caught + 1))
    continue
  fi
  target=$root/$file
  backup=$(mktemp "$build/original.XXXXXX")
  cat "$target" >"$backup"
  apply_fault "$target" "$at" "$from" "$to"
  where="$file:$at"
  [[ $at != "$hint" ]] && where="$where (listed at $hint)"
  if ! build_tree "$log/$number-build.log"; then
    echo "NO BUILD   $number. $where ${what:-}: see $log/$number-build.log"
    broken=$((broken + 1))
  elif run_suite "$log/$number-suite.log"; then
    echo "SURVIVED   $number. $where ${what:-}"
    survived=$((survived + 1))
    survivors+=("$number")
  else
    failing=$(sed -nE 's/^[[:space:]]+[0-9]+ - ([^ ]+) \(.*/\1/p' "$log/$number-suite.log" |
      sort -u | tr '\n' ' ')
    echo "CAUGHT     $number. $where ${what:-}: ${failing:-see $log/$number-suite.log}"
    caught=$((caught + 1))
  fi
  restore
done 3<"$list"

if $check; then
  echo "mutate.sh: $caught found, $missing not found"
  [[ $missing -eq 0 ]]
  exit
fi
# The tree is as it was; build it once more so build-mutate/ holds no mutant.
build_tree "$log/final-build.log" || echo "mutate.sh: the final build failed, see $log/" >&2
echo "mutate.sh: $caught caught, $survived survived, $missing not found, $broken did not build"
[[ ${#survivors[@]} -gt 0 ]] && echo "mutate.sh: survivors: ${survivors[*]}"
[[ $survived -eq 0 && $missing -eq 0 && $broken -eq 0 ]]
