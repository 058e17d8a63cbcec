#!/usr/bin/env bash
# The two Debian packages as a user meets them: built with CPack, checked by
# lintian, installed with apt-get, then used by an ordinary user (nobody,
# with a fresh home) from the home folder.
# First the maker's package, orvane-qr-make, alone, as on a server without a
# desktop: neither its programs nor anything its dependencies bring in is Qt,
# and it makes a PNG and a PDF that it and a reader read back. Then the
# desktop package, orvane-qr: on a virtual display the program previews,
# prints through a private CUPS queue, opens Help and exits, with no
# "Unable to write" anywhere; the menu entry and the AppStream data validate.
# Removing the maker's package takes the desktop package with it and none of
# the files of either remain. Last, a machine with the single package of 0.1
# (orvane-qr holding the maker too) takes the two packages as an upgrade.
# Usage: installed.sh BUILD_DIR. Needs root (exit 77: skipped).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
build=$(cd "$1" && pwd)
common=$(cd "$(dirname "$0")/../common" && pwd)
work=$(mktemp -d /tmp/orvane-package-XXXXXX)
chmod 755 "$work"
pids=()
installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'; }
purge_ours() {
    local ours=()
    for package in orvane-qr orvane-qr-make; do
        dpkg -s "$package" > /dev/null 2>&1 && ours+=("$package")
    done
    [ ${#ours[@]} -eq 0 ] && return 0
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${ours[@]}" > /dev/null 2>&1
}
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    purge_ours || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

echo "== packages"
(cd "$build" && rm -f orvane-qr_*.deb orvane-qr-make_*.deb && cpack -G DEB > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; fail "cpack"; }
maker=$(ls "$build"/orvane-qr-make_*.deb)
desktop=$(ls "$build"/orvane-qr_*.deb)
version=$(dpkg-deb -f "$maker" Version)
[ "$maker" = "$build/orvane-qr-make_${version}_amd64.deb" ] || fail "maker's package: $maker"
[ "$desktop" = "$build/orvane-qr_${version}_amd64.deb" ] || fail "desktop package: $desktop"
# field PACKAGE NAME: one field of a package's control data.
field() { dpkg-deb -f "$1" "$2"; }
# What the maker's read-back of PDF and EPS needs.
[ "$(field "$maker" Recommends)" = "poppler-utils, ghostscript" ] \
    || fail "maker's Recommends: $(field "$maker" Recommends)"
[ -z "$(field "$maker" Suggests)" ] || fail "maker's Suggests: $(field "$maker" Suggests)"
# What Help, a Wayland session, Qt's own texts and printing to PDF need.
[ "$(field "$desktop" Recommends)" = "xdg-utils, qt6-wayland, qt6-translations-l10n" ] \
    || fail "desktop Recommends: $(field "$desktop" Recommends)"
[ "$(field "$desktop" Suggests)" = "printer-driver-cups-pdf" ] \
    || fail "desktop Suggests: $(field "$desktop" Suggests)"
# The desktop package goes with the maker's of exactly its own version.
field "$desktop" Depends | tr ',' '\n' | sed 's/^ *//' | grep -qx "orvane-qr-make (= $version)" \
    || fail "desktop Depends: $(field "$desktop" Depends)"
echo "orvane-qr-make Depends: $(field "$maker" Depends)"
! field "$maker" Depends | grep -qi 'qt' || fail "the maker's package depends on Qt"
# Every tag lintian shows, even an informational one, is a finding.
for deb in "$maker" "$desktop"; do
    lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
    ! grep '^[EWI]:' "$work/lintian.log" || fail "lintian on $(basename "$deb")"
done

# Every file the build installs is in exactly one of the two packages: an
# install() without a component would be in neither.
cmake --install "$build" --prefix "$work/all/usr" > /dev/null
listing() { (cd "$1" && find . ! -type d | sort); }
dpkg-deb -x "$maker" "$work/maker"
dpkg-deb -x "$desktop" "$work/desktop"
listing "$work/all" > "$work/all.list"
listing "$work/maker" > "$work/maker.list"
listing "$work/desktop" > "$work/desktop.list"
[ -z "$(comm -12 "$work/maker.list" "$work/desktop.list")" ] \
    || fail "in both packages: $(comm -12 "$work/maker.list" "$work/desktop.list")"
sort -m "$work/maker.list" "$work/desktop.list" | diff - "$work/all.list" \
    || fail "the packages do not hold what the build installs"

echo "== the maker's package alone"
purge_ours
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$maker" > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install the maker's package"; }
installed orvane-qr-make || fail "the maker's package is not installed"
! installed orvane-qr || fail "the desktop package came with the maker's"
dpkg -L orvane-qr-make > "$work/maker-files"
# No Qt in any program or module of the package, nor in the packages its
# dependencies bring in, however deep.
ldd /usr/bin/orvane-qr-make > /dev/null || fail "ldd orvane-qr-make"
while read -r path; do
    [ -f "$path" ] && [ ! -L "$path" ] || continue
    ldd "$path" > "$work/ldd" 2> /dev/null || continue
    ! grep -i 'libQt' "$work/ldd" || fail "$path maps Qt"
done < "$work/maker-files"
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances orvane-qr-make > "$work/closure"
grep -qx 'libc6' "$work/closure" || fail "no dependency closure: $(head "$work/closure")"
! grep -iE 'libqt|qt6' "$work/closure" || fail "the maker's dependencies bring in Qt"

echo "== the maker, as nobody, from a fresh home"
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
        CUPS_SERVER="${CUPS_SERVER:-}" DISPLAY="${DISPLAY:-}" LANG=C.UTF-8 "$@"
}
cd "$home"
as_nobody orvane-qr-make --version | grep -qx 'orvane-qr-make [0-9.]*' || fail "--version"
# zbar honours the UTF-8 designator (without it, it guesses Shift JIS).
as_nobody orvane-qr-make --eci --verify -o "$home/code.png" 'Grüße from the package'
[ "$(zbarimg --raw -q "$home/code.png" 2> /dev/null)" = 'Grüße from the package' ] \
    || fail "PNG read back"
# A PDF, read back through poppler-utils: every object mapped on the way,
# the maker's own and its readers', is free of Qt.
as_nobody env LD_DEBUG=files orvane-qr-make --verify -o "$home/code.pdf" 'PDF from the package' \
    2> "$work/mapped" || { grep -v '^ *[0-9]*:' "$work/mapped"; fail "PDF --verify"; }
grep -q 'file=.*libqrencode' "$work/mapped" || fail "LD_DEBUG saw nothing mapped"
! grep -i 'file=.*libQt' "$work/mapped" || fail "making a PDF maps Qt"

echo "== the desktop package"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$desktop" > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install the desktop package"; }
installed orvane-qr || fail "the desktop package is not installed"
dpkg -L orvane-qr > "$work/desktop-files"
[ "$(readlink /usr/bin/orvane-qr)" = ../lib/orvane-qr/orvane-qr ] || fail "bin/orvane-qr link"
desktop-file-validate /usr/share/applications/orvane-qr.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/example.orvane.QrCodeMaker.metainfo.xml \
    || fail "appstreamcli"

echo "== a private print scheduler with one queue"
source "$common/desktop.sh"
start_private_cups "$work/cups" office

echo "== the desktop program, as nobody"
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
# The desktop package cannot stay without the maker's.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvane-qr-make > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get purge"; }
! installed orvane-qr-make || fail "orvane-qr-make still installed"
! installed orvane-qr || fail "orvane-qr stayed without orvane-qr-make"
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path remains"
done < <(cat "$work/maker-files" "$work/desktop-files")
for folder in /usr/lib/orvane-qr /usr/lib/orvane-qr-make /usr/share/doc/orvane-qr \
              /usr/share/doc/orvane-qr-make; do
    [ ! -e "$folder" ] || fail "$folder remains"
done
echo "== upgrade from the single package of 0.1"
# The old package as it was laid out: the maker's files were orvane-qr's.
old=$work/old
mkdir -p "$old/DEBIAN" "$old/usr/bin" "$old/usr/lib/orvane-qr" "$old/usr/share/man/man1" \
         "$old/usr/share/bash-completion/completions"
printf '#!/bin/sh\necho orvane-qr-make 0.1\n' > "$old/usr/bin/orvane-qr-make"
printf '#!/bin/sh\n' > "$old/usr/lib/orvane-qr/orvane-qr"
chmod 755 "$old/usr/bin/orvane-qr-make" "$old/usr/lib/orvane-qr/orvane-qr"
ln -s ../lib/orvane-qr/orvane-qr "$old/usr/bin/orvane-qr"
echo '.TH OLD 1' | gzip -9n > "$old/usr/share/man/man1/orvane-qr-make.1.gz"
echo 'complete -f orvane-qr-make' > "$old/usr/share/bash-completion/completions/orvane-qr-make"
printf 'Package: orvane-qr\nVersion: 0.1\nArchitecture: amd64\nMaintainer: Orvane <qr-code-maker@orvane.example>\nDescription: the single package of 0.1\n' \
    > "$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$work/orvane-qr_0.1_amd64.deb" > /dev/null
dpkg -i "$work/orvane-qr_0.1_amd64.deb" > "$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log"; fail "installing the single package of 0.1"; }
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$maker" "$desktop" > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "upgrading from the single package of 0.1"; }
[ "$(dpkg-query -W -f='${Version}' orvane-qr)" = "$version" ] || fail "orvane-qr not upgraded"
installed orvane-qr-make || fail "orvane-qr-make did not come with the upgrade"
[ "$(orvane-qr-make --version)" = "orvane-qr-make $version" ] || fail "the old maker stayed"
purge_ours
[ ! -e /usr/bin/orvane-qr-make ] && [ ! -e /usr/lib/orvane-qr ] || fail "files of 0.1 remain"
echo "installed packages: passed"
