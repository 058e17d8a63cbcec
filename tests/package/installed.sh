#!/usr/bin/env bash
# The Debian package as a user meets it: built with CPack, checked by
# lintian, installed with apt-get, then used by an ordinary user (nobody,
# with a fresh home) from the home folder: the maker makes a PNG that a
# reader reads back; the desktop program, on a virtual display, previews,
# prints through a private CUPS queue, opens Help and exits, with no
# "Unable to write" anywhere; the menu entry and the AppStream data validate.
# At the end the package is removed and none of its files remain.
# Usage: installed.sh BUILD_DIR. Needs root (exit 77: skipped).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/orvane-package-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    dpkg -s orvane-qr > /dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvane-qr > /dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

echo "== package"
(cd "$build" && rm -f orvane-qr_*.deb && cpack -G DEB > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$build"/orvane-qr_*.deb)
# What Help, a Wayland session, Qt's own texts, the maker's read-back of PDF
# and EPS, and printing to PDF need.
[ "$(dpkg-deb -f "$deb" Recommends)" = \
    "xdg-utils, qt6-wayland, qt6-translations-l10n, poppler-utils, ghostscript" ] \
    || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Suggests)" = "printer-driver-cups-pdf" ] \
    || fail "Suggests: $(dpkg-deb -f "$deb" Suggests)"
lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"

echo "== install"
dpkg -s orvane-qr > /dev/null 2>&1 && apt-get purge -y -qq orvane-qr > /dev/null
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install"; }
dpkg -L orvane-qr > "$work/files"
[ "$(readlink /usr/bin/orvane-qr)" = ../lib/orvane-qr/orvane-qr ] || fail "bin/orvane-qr link"
desktop-file-validate /usr/share/applications/orvane-qr.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/example.orvane.QrCodeMaker.metainfo.xml \
    || fail "appstreamcli"

echo "== a private print scheduler with one queue"
source "$(cd "$(dirname "$0")/../common" && pwd)/desktop.sh"
start_private_cups "$work/cups" office

echo "== as nobody, from a fresh home"
home=$work/home
mkdir -p "$home" "$work/bin"
chown nobody:nogroup "$home"
# The desktop's opener, which Help goes through: it notes what it was given.
cat > "$work/bin/xdg-open" <<'OPEN'
#!/bin/sh
echo "$1" >> "$HOME/opened"
OPEN
chmod 755 "$work/bin/xdg-open"
as_nobody() {
    runuser -u nobody -- env -i HOME="$home" PATH="$work/bin:/usr/bin:/bin" \
        CUPS_SERVER="$CUPS_SERVER" DISPLAY="${DISPLAY:-}" LANG=C.UTF-8 "$@"
}
cd "$home"
as_nobody orvane-qr-make --version | grep -qx 'orvane-qr-make [0-9.]*' || fail "--version"
# zbar honours the UTF-8 designator (without it, it guesses Shift JIS).
as_nobody orvane-qr-make --eci --verify -o "$home/code.png" 'Grüße from the package'
[ "$(zbarimg --raw -q "$home/code.png" 2> /dev/null)" = 'Grüße from the package' ] \
    || fail "PNG read back"

start_xvfb 1280x1024x24
as_nobody sh -c 'cd "$HOME" && exec orvane-qr' > "$work/gui.out" 2> "$work/gui.err" &
gui=$!
pids+=($gui)
focus() { xdotool search --sync --onlyvisible --name "$1" windowfocus --sync > /dev/null; }
# wait_for CONDITION WHAT: until the shell condition holds, or fails after 20 s.
wait_for() {
    for _ in $(seq 400); do eval "$1" && return 0; sleep 0.05; done
    fail "never: $2"
}
focus 'Orvane QR Code  Maker'
xdotool key alt+v          # Preview
xdotool key alt+h          # Help
wait_for '[ -s "$home/opened" ]' "Help opened a page"
xdotool key alt+p          # Print: the print preview window
focus 'Print Form'
xdotool key alt+p          # Print, on the current (default) queue
wait_for '[ -n "$(lpstat -W completed -o office)" ]' "a job printed"
xdotool key Escape         # Close
wait_for '! xdotool search --onlyvisible --name "Print Form" > /dev/null' "Close"
focus 'Orvane QR Code  Maker'
xdotool key alt+e          # Exit
wait_for '! kill -0 "$gui" 2> /dev/null' "the program's exit"
wait "$gui" || fail "the program's exit status"
cat "$work/gui.err"
! grep -q 'Unable to write' "$work/gui.out" "$work/gui.err" || fail "Unable to write"
[ -n "$(lpstat -W completed -o office)" ] || fail "no job printed"
grep -qx 'file:///usr/share/doc/orvane-qr/Tesmar.htm' "$home/opened" || fail "Help opened $(cat "$home/opened" 2> /dev/null)"
[ "$(stat -c %s "$home/Kivalo.cfg")" = 116 ] || fail "Kivalo.cfg in the home folder"

echo "== remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvane-qr > /dev/null
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path remains"
done < "$work/files"
echo "installed package: passed"
