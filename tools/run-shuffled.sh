#!/usr/bin/env bash
# Runs every test program in a folder once, each with its tests in a shuffled order, several at
# a time; prints the output of each program that fails and exits non-zero if any did.
#   tools/run-shuffled.sh FOLDER SEED
set -uo pipefail

folder=$1
seed=$2
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The window tests that follow the display's focus run alone, after the others (as under CTest).
alone=tests_ui_windows

run_program='./"$1" --gtest_shuffle --gtest_random_seed="$2" > "$3/$1.log" 2>&1 || touch "$3/$1.failed"'

# The programs find their data beside them, as under CTest.
cd "$folder"
find . -maxdepth 1 -type f -name 'tests_*' ! -name "$alone" -perm -u+x -printf '%f\0' \
    | xargs -0 -P "$(nproc)" -I{} sh -c "$run_program" _ {} "$seed" "$logs"

if [ -x "$alone" ]; then
    sh -c "$run_program" _ "$alone" "$seed" "$logs"
fi

status=0

for failed in "$logs"/*.failed; do
    [ -e "$failed" ] || continue
    program=$(basename "$failed" .failed)
    cat "$logs/$program.log"
    echo "$program failed in shuffled order (--gtest_shuffle --gtest_random_seed=$seed)" >&2
    status=1
done

exit "$status"
