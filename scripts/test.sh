#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vexmal_install_packages
vexmal_build "$VEXMAL_ROOT/build-test" -DVEXMAL_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$VEXMAL_ROOT/build-test" --output-on-failure --timeout 600
