#!/usr/bin/env bash
# The desktop program as a screen reader meets it: started on a virtual
# display with a session bus of its own and the AT-SPI registry, a private
# print queue, and read and driven over AT-SPI by accessibility.py.
# Usage: accessibility.sh PROGRAM. Exit 77 (skipped) when a tool is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
missing=()
for tool in Xvfb xdpyinfo dbus-run-session cupsd lpadmin /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" > /dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: missing ${missing[*]} (scripts/deps.sh --tests installs them)"
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the private print scheduler needs root"
    exit 77
fi

work=$(mktemp -d /tmp/orvane-a11y-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
source "$here/../common/desktop.sh"
start_private_cups "$work/cups" office
start_xvfb 1024x768x24
# The program in a folder of its own, so that its catalogue and settings go
# there.
cp "$program" "$work/orvane-qr"
cd "$work"
status=0
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 dbus-run-session -- \
    /usr/bin/python3 "$here/accessibility.py" "$work/orvane-qr" > "$work/out" 2>&1 || status=$?
# The bus's own chatter left out.
grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
        -e 'XDG_RUNTIME_DIR' -e 'SpiRegistry daemon' "$work/out" || true
exit "$status"
