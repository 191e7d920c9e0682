#!/usr/bin/env bash
# Sets up, builds and runs VL Quorlane on a Debian machine.
#   tools/build.sh run    install what is missing, build in Release, start the standalone program
#   tools/build.sh test   install what is missing, build, run the whole test suite
# QUORLANE_JOBS=<n> sets the number of parallel build and test jobs (every core by default).
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source libsoundtouch-dev
    libflac-dev libmpg123-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libcurl4-gnutls-dev libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libgl-dev libglu1-mesa-dev mesa-common-dev
    fonts-dejavu-core fonts-dejavu-extra
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox imagemagick valgrind python3 libgl1-mesa-dri x11-utils xdotool
    clang libclang-rt-dev
)

# Test folders whose programs are built and run a second time under ThreadSanitizer, one a line.
# A folder's program is "tests_" and its path with "_" for "/"; its CTest label is the path.
tsan_folders=(
    params/model
    dsp/oscillators
    dsp/blocks
    effects/lfo/dsp
    effects/fft
    effects/reverb
    plugin/frame
    plugin/presets
    effects/graphic_eq
    effects/delay
    effects/bit_crusher
    effects/stutter
    effects/base
    effects/impulse_tester
    effects/grivelle
    sampler
    platform
    ui/effects/threads
    service/net
    wrappers/unload
    threads
)

# Test programs of the readers of outside bytes (service answers, state, presets, settings,
# streams, archives, pictures), of the self-deleting windows and of what must leave no timer or
# menu callback behind (the editor's layout, the deck's mouse scratcher); they run a second time
# under AddressSanitizer and UBSan, built with clang together with the fuzz targets of
# tests/fuzz, which run once over their committed corpora.
asan_folders=(
    base/text
    base/pictures
    dsp/codecs
    service
    plugin/frame
    plugin/presets
    params/model
    appdata
    ui/windows
    ui/online
    effects/vocoder
    dsp/harmonics
    effects/overdrive
    effects/impulse_tester
    library
    ui/effects/modulation
    ui/effects/dynamics
    ui/effects/threads
    ui/lifetimes
    ui/editor
    deck
    threads
)
sanitizer_options="halt_on_error=1:print_stacktrace=1"
ubsan_options="$sanitizer_options:suppressions=$PWD/tools/ubsan-suppressions.txt"
# AddressSanitizer keeps its own SEGV handler, so that a stack overflow is reported even where
# the framework installs a handler of its own.
asan_options="$sanitizer_options:detect_leaks=0:allow_user_segv_handler=0"

# Test programs that end plug-in instances in every order a host may, and the lifetime test of a
# hosted plug-in's window; they run a second time under Valgrind's memory checker, which reports
# any use of memory a shut-down has freed.
memcheck_suites=(tests_wrappers_vst3_raw tests_wrappers_quorlane_vst3_raw tests_ui_lifetimes_hosted)

# Parallel build and test jobs: QUORLANE_JOBS, or every core of the machine.
jobs="${QUORLANE_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "QUORLANE_JOBS must be a whole number of jobs above 0, not \"$jobs\"." >&2
    exit 2
fi

# The test programs of folders, and a CTest label pattern that matches exactly those folders.
programs_of() {
    local folder
    for folder in "$@"; do echo "tests_${folder//\//_}"; done
}

labels_of() {
    local IFS='|'
    echo "^($*)\$"
}

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# Configures and builds the given targets (everything when none are named).
build() {
    local dir="$1" type="$2"
    shift 2
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type"
    cmake --build "$dir" --parallel "$jobs" "${targets[@]}"
}

# The test programs that put windows on the one display and window manager of a run, by label
# (tests/CMakeLists.txt). On a loaded machine the window manager may now and then restack a
# window late and close a menu under test, so a failed test of these runs once more, and fails
# the run only when it fails again; no other test is retried.
retried_label='^windows$'

# Every test that passed only on its retry, with the lines of its first failure; the test command
# prints it at its end, whether the run passed or not.
retry_record="$PWD/build/passed-on-retry.txt"

report_retries() {
    if [ -s "$retry_record" ]; then
        echo "Tests that passed only on their retry (kept in $retry_record):"
        cat "$retry_record"
    else
        echo "No test needed a retry."
    fi
}

# One pass of CTest in a build folder on a virtual display, with the retry described above.
test_pass() {
    local dir="$1"
    shift
    (cd "$dir" && ../../tools/with-display.sh ../../tools/ctest-pass.sh "$retried_label" "$retry_record" \
        --output-on-failure --parallel "$jobs" --timeout 900 "$@")
}

case "${1:-}" in
    run)
        install_missing
        # Only the program and what it links: the test suite is the test command's.
        build build/release Release QuorlaneStandalone
        app=$(find build/release -path '*_artefacts/*' -type f -name 'VL Quorlane' -perm -u+x | head -n 1)
        if [ -z "$app" ]; then
            echo "The standalone program is not part of this build yet." >&2
            exit 1
        fi
        exec "$app"
        ;;
    test)
        install_missing
        python3 tools/check-layers.py
        build build/test Release
        mkdir -p build
        : >"$retry_record"
        trap report_retries EXIT
        test_pass build/test

        # Every test program once more as a whole, its tests in a shuffled order; the seed comes
        # from the time and is printed, and GTEST_RANDOM_SEED=<seed> repeats it.
        test_pass build/test -C Shuffled -L '^shuffled$'

        for suite in "${memcheck_suites[@]}"; do
            (cd build/test && ../../tools/with-display.sh \
                valgrind --error-exitcode=1 --leak-check=no --quiet "tests/$suite")
        done

        # The readers of outside bytes run again under AddressSanitizer and UBSan, and each fuzz
        # target reads every input of its corpus once.
        cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLANE_SANITIZER=address,undefined \
              -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORLANE_BUILD_BENCHMARKS=OFF
        cmake --build build/asan --parallel "$jobs" --target $(programs_of "${asan_folders[@]}") quorlane_fuzzers
        (cd build/asan && ASAN_OPTIONS="$asan_options" UBSAN_OPTIONS="$ubsan_options" \
            ../../tools/with-display.sh ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 900 \
            -L "$(labels_of "${asan_folders[@]}")")
        for corpus in tests/fuzz/corpus/*/; do
            ASAN_OPTIONS="$asan_options" UBSAN_OPTIONS="$ubsan_options" \
                "build/asan/tests/fuzz_$(basename "$corpus")" "$corpus"*
        done
        # Each instrumented program is over 100 MB; once they have passed, they make room for the
        # ThreadSanitizer tree. The objects stay, so a later run only links them again.
        find build/asan/tests -maxdepth 1 -type f -perm -u+x \( -name 'tests_*' -o -name 'fuzz_*' \) -delete

        # The suites with cross-thread stress tests run again under ThreadSanitizer.
        cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLANE_SANITIZER=thread \
              -DQUORLANE_BUILD_BENCHMARKS=OFF
        cmake --build build/tsan --parallel "$jobs" --target $(programs_of "${tsan_folders[@]}")
        cd build/tsan
        TSAN_OPTIONS="halt_on_error=1" ../../tools/with-display.sh \
            ctest --no-tests=error --output-on-failure --parallel "$jobs" --timeout 900 -L "$(labels_of "${tsan_folders[@]}")"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
