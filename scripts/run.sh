#!/usr/bin/env bash
# Installs what is missing, builds in Release and makes a sample picture.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
out="$PWD/build/sample.jpg"
build/cli/orvane-qr-make --scale 8 -o "$out" "https://orvane.example/qr"
echo "Wrote $out"
