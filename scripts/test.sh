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
# This script provides the server and every tool: a test that finds one missing fails, as on CI.
export CI="${CI:-1}"

cd "$root/build"
ctest --output-on-failure --timeout 1200 -j1

# The data, import, master-data, document, printed-form, maintenance and concurrency tests once
# more, built with AddressSanitizer and UBSan: the first report, a leak included, ends the test.
asan="$root/build-asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOCHUAN_SANITIZE=ON -DMOCHUAN_BENCH=OFF >/dev/null
cmake --build "$asan" -j"$(nproc)" --target data_tests data_uitests import_tests import_uitests masterdata_tests \
  masterdata_uitests documents_tests documents_uitests reports_tests reports_uitests maintenance_tests \
  maintenance_uitests concurrency_tests
cd "$asan"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure --timeout 1200 -j1 -R '^(data|import|masterdata|documents|reports|maintenance|concurrency)(_ui)?$'
