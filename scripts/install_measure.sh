#!/usr/bin/env bash
# Installs what tools/crack_test_set.py needs beyond the build: the German Debian Reference,
# whose sentences become the test set's plain texts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vexmal_install_packages "${VEXMAL_MEASURE_PACKAGES[@]}"
