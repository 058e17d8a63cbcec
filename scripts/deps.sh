#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is
# missing; apt-get update runs only then. Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config librsvg2-bin librsvg2-dev
    qt6-base-dev libqrencode-dev libjpeg62-turbo-dev libpng-dev libdeflate-dev libcairo2-dev
    googletest libgtest-dev libzxing-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
)
if [ "${1:-}" = "--tests" ]; then
    packages+=(clang libclang-rt-14-dev cups-daemon cups-client poppler-utils time
               librsvg2-bin ghostscript xvfb x11-utils xdotool zbar-tools pngcheck lintian
               desktop-file-utils appstream acl strace qrencode zint python3-segno
               dbus-daemon at-spi2-core python3-pyatspi qt6-translations-l10n)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
