#!/bin/sh
# Runs each fuzz target for a bounded time on its own corpus and prints its
# figures. Usage: run_fuzzers.sh BUILD_DIR SECONDS [SEED]
# With a seed, the corpora start empty in BUILD_DIR/seed-SEED, so that runs on
# several seeds can go side by side.
set -e
build=$1
seconds=$2
seed=${3:-}
here=$(dirname "$0")
status=0
work=$build
seed_option=""
if [ -n "$seed" ]; then
    work=$build/seed-$seed
    rm -rf "$work"
    seed_option="-seed=$seed"
fi
for target in fuzz_discovery fuzz_run fuzz_interrupt; do
    corpus=$work/corpus/$target
    mkdir -p "$corpus" "$work/crashes"
    # Listings need long lines; a run's case takes at most a hundred or so
    # bytes, which the fuzzer may try at full length from the start.
    if [ "$target" = fuzz_discovery ]; then
        options="-max_len=4096 -dict=$here/discovery.dict"
    else
        options="-max_len=160 -len_control=0"
    fi
    log=$work/$target.log
    echo "== $target, $seconds s${seed:+, seed $seed}"
    if "$build/$target" -max_total_time="$seconds" -print_final_stats=1 $seed_option \
        -artifact_prefix="$work/crashes/$target-" $options "$corpus" >"$log" 2>&1; then
        :
    else
        status=1
        echo "$target FAILED; its log: $log"
        grep -v '^#' "$log" | tail -40
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' "$log" || true
    grep -E '^#[0-9]+' "$log" | tail -1
    echo "corpus: $(ls "$corpus" | wc -l) inputs"
done
exit $status
