#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors (the benchmarks too), and runs every
# test; then builds and runs the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and gives each fuzz target a short run on its corpus.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vexmal_install_packages
export QT_QPA_PLATFORM=offscreen

# The benchmarks are built here so that they keep up with the code they measure; they run by hand.
vexmal_build "$VEXMAL_ROOT/build-test" -DVEXMAL_WERROR=ON -DVEXMAL_BUILD_BENCH=ON
ctest --test-dir "$VEXMAL_ROOT/build-test" --output-on-failure --timeout 600

# The Debian package of that build (the README's Release build packages the same files), held
# to Debian's checks: no error and no warning.
rm -f "$VEXMAL_ROOT"/build-test/vexmal_*.deb
(cd "$VEXMAL_ROOT/build-test" && cpack -G DEB)
lintian --fail-on error,warning "$VEXMAL_ROOT"/build-test/vexmal_*.deb

vexmal_build "$VEXMAL_ROOT/build-sanitize" -DVEXMAL_WERROR=ON -DVEXMAL_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug
# Leaks are not checked: the platform's libraries keep caches that live until exit.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$VEXMAL_ROOT/build-sanitize" --output-on-failure --timeout 900

# Every fuzz target, built with clang, reads its committed corpus and a fixed set of mutations of
# it (seconds each): a reader change that breaks a target's properties, or a target that no
# longer builds, fails here; the sanitizers run with their fuzzing defaults, leak checks included.
env -u ASAN_OPTIONS -u UBSAN_OPTIONS "$VEXMAL_ROOT/fuzz/run.sh" --runs 10000 all
