#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a fresh Debian 12 machine, builds the game and its assets, then plays or tests.
#   bash run.sh play [OPTION...]  build the game and its assets, nothing else, and start it as
#                       the desktop entry does (--desktop), or with the options given
#   bash run.sh test    build everything and run every test, also under AddressSanitizer and
#                       UBSan, then the fuzz targets
#   bash run.sh figures build and print the performance figures, and plot the draw pass; then the
#                       desktop, pad and settings scripts under ThreadSanitizer
set -euo pipefail
caller=$PWD   # where a file the player names for the game is
cd "$(dirname "$0")"

# What building and playing the game need (dpkg-dev: the build reads its hardening flags from
# dpkg-buildflags); the tests, the tools they run and the package checks need the rest.
PACKAGES=(build-essential cmake pkg-config liballegro4-dev libpng-dev dpkg-dev libsdl2-dev
          libasound2-dev)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils alsa-utils
               clang libclang-rt-14-dev clang-format file desktop-file-utils appstream mandoc man-db
               lintian dbus-x11 openbox wmctrl xterm)

install_missing() {   # install_missing PACKAGE...
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

configure() {   # configure DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() {   # build DIR [cmake options...]
    configure "$@"
    cmake --build "$1" -j"$(nproc)"
}

# The end-to-end scripts play the real game in real time: one at a time, so a small machine keeps
# them at full speed.
run_tests() {   # run_tests DIR
    (cd "$1" && ctest --output-on-failure -j4 -LE e2e && ctest --output-on-failure -L e2e)
}

# The fuzz targets, built with clang under ASan and UBSan, each for a short fixed number of inputs.
run_fuzz() {
    if ! command -v clang++ >/dev/null; then
        echo "clang++ not found: the fuzz targets are skipped"
        return 0
    fi
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTESSARIN_FUZZ=ON -DTESSARIN_SANITIZE=ON -DTESSARIN_BENCH=OFF -DTESSARIN_WERROR=ON >/dev/null
    cmake --build build-fuzz -j"$(nproc)" --target tessarin_fuzz
    (cd build-fuzz && ctest --output-on-failure -L fuzz)
}

# The end-to-end scripts that run the game's threads hardest (the window's, the pads', the
# settings') under ThreadSanitizer: every report goes to a file, and any file fails the run.
run_tsan() {
    build build-tsan -DTESSARIN_SANITIZE=thread -DTESSARIN_TESTS=ON -DTESSARIN_BENCH=OFF
    local reports status=0
    reports=$(mktemp -d)
    (cd build-tsan && TSAN_OPTIONS="log_path=$reports/tsan" \
        ctest --output-on-failure -L e2e -R '^e2e_(desktop|pad|settings)$') || status=$?
    if compgen -G "$reports/tsan.*" >/dev/null; then
        cat "$reports"/tsan.*
        echo "ThreadSanitizer: reports above"
        exit 1
    fi
    # The scripts stretch their limits on time for this build (tests/CMakeLists.txt), so a
    # failure counts here as in the plain builds.
    if [ $status -ne 0 ]; then
        echo "ThreadSanitizer: no report, but a script failed above"
        exit 1
    fi
    echo "ThreadSanitizer: no report from the desktop, pad and settings scripts, each passed"
}

case "${1:-}" in
    play)
        install_missing "${PACKAGES[@]}"
        # A build folder set up already keeps its options (a test build stays one); a new one
        # builds the game alone.
        [ -f build/CMakeCache.txt ] || configure build -DTESSARIN_TESTS=OFF -DTESSARIN_BENCH=OFF
        cmake --build build -j"$(nproc)" --target tessarin assets
        # The desktop entry's game, unless options are given: they go to the game instead
        # ("play --" is the plain game).
        shift
        [ $# -gt 0 ] || set -- --desktop
        cd build/game && TESSARIN_CALLER_DIR=$caller exec ./tessarin "$@"
        ;;
    test)
        install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        build build -DTESSARIN_WERROR=ON -DTESSARIN_TESTS=ON -DTESSARIN_BENCH=ON
        run_tests build
        build build-sanitize -DTESSARIN_WERROR=ON -DTESSARIN_SANITIZE=ON -DTESSARIN_BENCH=OFF
        ASAN_OPTIONS=detect_leaks=0 run_tests build-sanitize
        run_fuzz
        ;;
    figures)
        install_missing "${PACKAGES[@]}" "${TEST_PACKAGES[@]}" gnuplot-nox valgrind pulseaudio \
            pulseaudio-utils libasound2-plugins libxtst-dev
        build build -DTESSARIN_TESTS=ON -DTESSARIN_BENCH=ON
        bash bench/figures.sh build
        run_tsan
        ;;
    *)
        echo "usage: bash run.sh play [OPTION...] | test | figures" >&2
        exit 2
        ;;
esac
