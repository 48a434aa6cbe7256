#!/usr/bin/env bash
# Builds, runs and tests Duopan on Debian 12.
#   ./build.sh run [ARG]   build Release and start the program
#   ./build.sh test        build with warnings as errors and the sanitizers, run all tests
#   ./build.sh bench       build Release and run every benchmark, printing its ratios
#   ./build.sh fuzz [SECONDS]  build the fuzz targets with clang and the
#                          sanitizers, run each for SECONDS (60); fails on a find
# Missing Debian packages are installed first (apt-get update only when one is missing).
set -euo pipefail
cd "$(dirname "$0")"

FUZZ_PACKAGES=(clang libclang-rt-14-dev)
BENCH_PACKAGES=(zlib1g-dev libdeflate-dev libpng-dev libgif-dev libtiff-dev imagemagick manpages-ja libturbojpeg0-dev python-matplotlib-data curl w3m libreoffice-writer-nogui libreoffice-impress-nogui libreoffice-calc-nogui poppler-utils lhasa unzip zip jlha-utils openjdk-17-source libwagon-http-shaded-java)
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth
  libcurl4-openssl-dev
  python3-pyftpdlib python3-pil
  poppler-utils
  zip pngcheck
  libjpeg-turbo-progs python3-pil
  libsmbclient-dev samba
)

install_packages() {  # extra packages...
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)

configure() {  # dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

case "${1:-}" in
  run)
    shift
    install_packages
    configure build/release -DCMAKE_BUILD_TYPE=Release -DDUOPAN_TESTS=OFF -DDUOPAN_BENCH=OFF
    cmake --build build/release -j "$jobs" --target duopan
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found. Start it under a virtual display with:"
      echo "  xvfb-run -a -s '-screen 0 1280x1024x24' build/release/src/duopan $*"
      exit 1
    fi
    exec build/release/src/duopan "$@"
    ;;
  test)
    install_packages
    configure build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUOPAN_WERROR=ON -DDUOPAN_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    ctest --test-dir build/test --output-on-failure -j "$jobs"
    ;;
  bench)
    install_packages "${BENCH_PACKAGES[@]}"
    configure build/release -DCMAKE_BUILD_TYPE=Release -DDUOPAN_TESTS=OFF -DDUOPAN_BENCH=ON
    cmake --build build/release -j "$jobs"
    # Every benchmark program, each printing its ratios to its peer.
    for program in build/release/bench/bench_*; do
      [ -f "$program" ] && [ -x "$program" ] || continue
      echo "== $(basename "$program")"
      QT_QPA_PLATFORM=offscreen "$program"
    done
    ;;
  fuzz)
    seconds=${2:-60}
    install_packages "${FUZZ_PACKAGES[@]}"
    # clang's warnings differ from g++'s, so this build does not make them errors.
    CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUOPAN_SANITIZE=ON \
      -DDUOPAN_FUZZ=ON -DDUOPAN_TESTS=OFF -DDUOPAN_BENCH=OFF
    cmake --build build/fuzz -j "$jobs"
    status=0
    for source in tests/fuzz/*.cpp; do
      name=$(basename "$source" .cpp)
      corpus=build/fuzz/corpus/$name
      mkdir -p "$corpus" build/fuzz/crashes
      echo "== $name for ${seconds}s"
      # New inputs go to the corpus under build/fuzz; a failing one is kept
      # as build/fuzz/crashes/<target>-crash-<hash>.
      QT_QPA_PLATFORM=offscreen "build/fuzz/tests/fuzz/$name" -max_total_time="$seconds" -timeout=30 \
        -artifact_prefix="build/fuzz/crashes/$name-" -print_final_stats=1 "$corpus" "tests/fuzz/corpus/$name" \
        || status=1
    done
    exit $status
    ;;
  *)
    echo "usage: $0 run [ARG] | test | bench | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
