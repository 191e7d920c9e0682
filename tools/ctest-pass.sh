#!/usr/bin/env bash
# Runs one CTest pass in the current folder and gives a failed test of the retried label one more
# run; every other failure fails the pass at once.
#   tools/ctest-pass.sh <retry label regex> <record file> <ctest arguments...>
# A test that fails and carries a label matching the regex runs once more, alone; a shuffled
# program runs again with the seed of its failed run (GTEST_RANDOM_SEED). A test that passes
# only on that run is appended to the record file with the lines of its first failure, so that
# a green run still shows it. The pass fails when a test failed and either carries no such
# label or failed again. An empty regex retries nothing.
set -euo pipefail

retry_label="$1" record="$2"
shift 2

failed_list=Testing/Temporary/LastTestsFailed.log
first_log=Testing/Temporary/FirstRun.log

# The output of one test in a CTest log, between its "Output:" rule and "<end of output>".
output_of() {
    local test="$1" log="$2"
    awk -v test="$test" '
        $0 ~ /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, "Test: ") + 6); inside = 0; next }
        current == test && /^Output:$/ { getline; inside = 1; next }
        inside && /^<end of output>$/ { inside = 0; current = ""; next }
        inside { print }' "$log"
}

# The first failure in a test's output: from the first GoogleTest failure to its "[  FAILED  ]"
# line, or the output's last lines where it ended without one (a crash, a time-out).
first_failure_of() {
    local output="$1"
    if grep -q ': Failure$' <<<"$output"; then
        awk '/: Failure$/ { inside = 1 }
             inside { print; if (++lines == 40 || /^\[  FAILED  \]/) exit }' <<<"$output"
    else
        tail -n 20 <<<"$output"
    fi
}

# The seed a shuffled program printed, empty for a program that was not shuffled.
seed_of() {
    sed -n "s/^Note: Randomizing tests' orders with a seed of \([0-9]*\) .*/\1/p;T;q" <<<"$1"
}

# A test's name as a regular expression that matches that name alone.
exactly() {
    printf '^%s$' "$(sed 's/[][\\.^$*+?(){}|/]/\\&/g' <<<"$1")"
}

# True when the test carries a label that the retry regex matches.
is_retried() {
    [ -n "$retry_label" ] || return 1
    local listed
    listed=$(ctest -N --no-tests=error "$@")
    grep -q '^ *Test *#' <<<"$listed"
}

rm -f "$failed_list"
status=0
ctest --no-tests=error "$@" || status=$?
[ "$status" -eq 0 ] && exit 0
# A failure that ran no test (no test found, a broken configuration) has nothing to retry.
[ -s "$failed_list" ] || exit "$status"

cp Testing/Temporary/LastTest.log "$first_log"
mapfile -t failed < <(cut -d: -f2- "$failed_list")

status=0
for test in "${failed[@]}"; do
    if ! is_retried "$@" -R "$(exactly "$test")" -L "$retry_label"; then
        echo "$test failed and is not retried." >&2
        status=1
        continue
    fi

    output=$(output_of "$test" "$first_log")
    seed=$(seed_of "$output")
    echo "Running $test once more${seed:+ with GTEST_RANDOM_SEED=$seed}."
    if env ${seed:+GTEST_RANDOM_SEED="$seed"} ctest --no-tests=error "$@" -R "$(exactly "$test")"; then
        {
            echo "$test (in $PWD) passed only on its retry${seed:+, GTEST_RANDOM_SEED=$seed}; its first failure:"
            first_failure_of "$output" | sed 's/^/    /'
            echo
        } >>"$record"
    else
        status=1
    fi
done
exit "$status"
