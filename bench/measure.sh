#!/usr/bin/env bash
# Whole-process figures: wall time and peak memory of orvane-qr-make and of
# the desktop program's heavy commands (gui_bench), each run as a process of
# its own under /usr/bin/time -v. Run after a Release build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
make=build/cli/orvane-qr-make
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
text=$(head -c 1273 /dev/zero | tr '\0' a)

measure() {
    local label=$1
    shift
    /usr/bin/time -v "$@" > "$out/stdout" 2> "$out/time" || true
    local wall rss
    wall=$(grep 'Elapsed (wall clock)' "$out/time" | awk '{print $NF}')
    rss=$(grep 'Maximum resident' "$out/time" | awk '{print $NF}')
    printf '%-44s %10s  %8d MB\n' "$label" "$wall" "$((rss / 1024))"
    grep ' ms' "$out/stdout" | sed 's/^/    /' || true
}

echo "orvane-qr-make, version 40"
for scale in 8 32 150; do
    measure "preview BMP at scale $scale" "$make" --scale "$scale" -o "$out/p.bmp" "$text"
    measure "preview JPEG at scale $scale" "$make" --scale "$scale" -o "$out/p.jpg" "$text"
    measure "symbol raster at scale $scale" "$make" --symbol --scale "$scale" -o "$out/s.bmp" "$text"
done
echo "orvane-qr, 1200 characters (version 39) at scale 150"
for command in preview copy save print; do
    measure "$command" build/bench/gui_bench "$command" 150
done
rm -rf /tmp/orvane-gui-bench
