#!/usr/bin/env bash
# Shared set-up for the project's scripts: installs missing Debian packages and builds.
set -euo pipefail

KSV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build, the tests and the demo need.
KSV_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libzip-dev zlib1g-dev libdeflate-dev libssl-dev
  zip unzip p7zip-full python3 ccache tzdata
  file lintian desktop-file-utils appstream shared-mime-info
)

# The options of the normal build (build/): scripts/test builds it and runs its tests,
# scripts/package makes the Debian package from the same tree. The prefix is the package's. Line
# tables only (-g1): backtraces keep their files and lines, and the build takes a good deal less
# time than with full debug information.
KSV_BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                   -DKSV_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr)

ksv_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ksv_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    ksv_sudo apt-get update -q
    ksv_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# ksv_build BUILD_DIR [extra cmake options...] [-- TARGET...]
ksv_build() {
  local dir="$1"; shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  # A compiler cache inside the checkout: the build without widgets compiles the same library
  # sources with the same flags as the normal build, so it is mostly served from the cache.
  if command -v ccache >/dev/null; then
    export CCACHE_DIR="${CCACHE_DIR:-$KSV_ROOT/.ccache}"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KSV_ROOT}"
    # Objects with debug information would otherwise be cached per build folder.
    export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
    export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  fi
  cmake -S "$KSV_ROOT" -B "$dir" -G Ninja "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j"$(nproc)"
  fi
}
