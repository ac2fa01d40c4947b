#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vexmal_install_packages
# The programs only; the test command builds the tests.
vexmal_build "$VEXMAL_ROOT/build" -DVEXMAL_BUILD_TESTS=OFF
exec "$VEXMAL_ROOT/build/src/vexmal" "$@"
