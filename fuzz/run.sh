#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer and runs each of them.
#   fuzz/run.sh [SECONDS] [WORKERS] [HARNESS...]
# SECONDS per harness (default 60), WORKERS parallel processes (default: the
# cores less one), the harnesses by name (default all: reader roundtrip
# numbers settings). The corpus each run grows is kept in build/fuzz/corpus/;
# after each run it is reduced to the inputs that add coverage. A finding is
# written to build/fuzz/findings/<harness>/ and ends the script
# with status 1. Prints the executions of each run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
workers=${2:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}
shift $(( $# > 2 ? 2 : $# ))
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(reader roundtrip numbers settings)

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null

seeds_of() {
  case $1 in
    numbers) echo fuzz/seeds/numbers ;;
    settings) echo tests/fixtures/batch fuzz/seeds/settings ;;
    *) echo tests/fixtures fuzz/seeds/exchange ;;
  esac
}

# Less quarantine than ASan's default: the harnesses allocate afresh for
# every input, and page faults would otherwise cost half the time.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
root=$PWD
# -timeout: an input that takes this long is a finding (a hang). The merge
# runs under the same limits, so that it keeps the inputs the run kept.
limits=(-timeout=20 -rss_limit_mb=2048 -max_len=8192)
status=0
for h in "${harnesses[@]}"; do
  corpus=$root/$build/corpus/$h
  findings=$root/$build/findings/$h
  logs=$root/$build/logs/$h
  rm -rf "$logs"
  mkdir -p "$corpus" "$findings" "$logs"
  seeds=()
  for s in $(seeds_of "$h"); do seeds+=("$root/$s"); done
  # One process per worker, all sharing the corpus folder; each writes
  # fuzz-<n>.log into the folder it runs in.
  (cd "$logs" && "$root/$build/bin/fuzz_$h" -jobs="$workers" -workers="$workers" \
      -max_total_time="$seconds" "${limits[@]}" -reload=10 \
      -dict="$root/fuzz/exchange.dict" -artifact_prefix="$findings/" \
      "$corpus" "${seeds[@]}" >/dev/null 2>&1) || true
  # Parallel workers each keep what is new to them; one pass keeps the
  # smallest set of inputs that covers as much, so the next run loads less.
  rm -rf "$corpus.merged" && mkdir -p "$corpus.merged"
  if (cd "$logs" && "$root/$build/bin/fuzz_$h" -merge=1 "${limits[@]}" \
        "$corpus.merged" "$corpus" >merge.log 2>&1); then
    rm -rf "$corpus" && mv "$corpus.merged" "$corpus"
  else
    rm -rf "$corpus.merged"
  fi
  execs=0
  for log in "$logs"/fuzz-*.log; do
    n=$(grep -Eo "^#[0-9]+" "$log" | tail -1 | tr -d "#" || true)
    execs=$(( execs + ${n:-0} ))
  done
  echo "fuzz_$h: $execs executions in ${seconds}s on $workers workers (logs: $build/logs/$h/)"
  if grep -l '^finding:\|ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error' \
      "$logs"/fuzz-*.log >/dev/null; then
    status=1
    grep -h -m3 -A2 '^finding:\|ERROR: \|runtime error' "$logs"/fuzz-*.log | head -20 || true
    ls "$findings"
  fi
done
exit $status
