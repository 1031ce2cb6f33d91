#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: SQLite and a private PostgreSQL on loopback.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

MOCHUAN_TEST_PG="$(bash "$root/scripts/pg-test-server.sh" start)"
export MOCHUAN_TEST_PG
trap 'bash "$root/scripts/pg-test-server.sh" stop' EXIT
export QT_QPA_PLATFORM=offscreen

cd "$root/build"
ctest --output-on-failure --timeout 1200 -j1
