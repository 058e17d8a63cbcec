#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program in its
# build folder, beside its help page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
cd build/app
exec ./orvane-qr
