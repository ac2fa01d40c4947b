#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs what is missing, then configures and builds.
set -euo pipefail

VEXMAL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

VEXMAL_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev file
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-translations-l10n
  qt6-qpa-plugins libgl1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3-enigma
  fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick libx11-dev libxcb1-dev libxdamage-dev
  clang libclang-rt-14-dev clang-format-14
  lintian
  parallel
)

# What tools/crack_test_set.py takes its German plain texts from; not needed to build or test.
VEXMAL_MEASURE_PACKAGES=(debian-reference-de)

# vexmal_install_packages [package...]: the given ones, or the build's and tests' list.
vexmal_install_packages() {
  local wanted=("$@")
  if [ ${#wanted[@]} -eq 0 ]; then
    wanted=("${VEXMAL_PACKAGES[@]}")
  fi
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# vexmal_build <build-dir> [extra cmake arguments...]
vexmal_build() {
  local dir="$1"
  shift
  cmake -S "$VEXMAL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" --parallel
}
