#!/usr/bin/env bash
# Installs the Debian packages Halvarind needs to build, test and run, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libwxgtk3.2-dev liblapack-dev liblapacke-dev libblas-dev libtnt-dev libjama-dev
  libasound2-dev xvfb xauth
  openbox x11-utils
  libfftw3-dev flex byacc
  python3-scipy python3-pywt
  sox ghostscript
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
