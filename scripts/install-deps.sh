#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: only missing packages are fetched.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev libqt6sql6-sqlite libqt6sql6-psql
  libqt6svg6 qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev libminizip-dev zlib1g-dev
  sqlite3 libsqlite3-dev postgresql postgresql-client
  xvfb xauth fonts-wqy-microhei
  clang libclang-rt-14-dev
  python3-openpyxl python3-xlwt python3-xlrd
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
