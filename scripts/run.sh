#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vexmal_install_packages
vexmal_build "$VEXMAL_ROOT/build"
exec "$VEXMAL_ROOT/build/src/vexmal" "$@"
