#!/usr/bin/env bash
# Installs what is missing, builds in Release (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
bash scripts/build.sh build -DORVANE_WERROR=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
