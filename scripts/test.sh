#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test; then builds and
# runs the whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vexmal_install_packages
export QT_QPA_PLATFORM=offscreen

vexmal_build "$VEXMAL_ROOT/build-test" -DVEXMAL_WERROR=ON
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
