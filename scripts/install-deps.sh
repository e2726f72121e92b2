#!/usr/bin/env bash
# Installs every Debian package that building, running and testing TAMBRIX needs.
# Idempotent: checks first, runs apt-get update once, installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
    qt6-webengine-dev qt6-webengine-dev-tools
    qt6-image-formats-plugins qt6-qpa-plugins
    firebird3.0-server firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
    libjpeg-dev libpng-dev libtiff-dev libgif-dev zlib1g-dev
    googletest libgtest-dev
    fonts-liberation fonts-dejavu-core adwaita-icon-theme
    imagemagick libjpeg-turbo-progs id3 libvips-tools
    clang libclang-rt-14-dev
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The Firebird server package starts its system service when installed; nothing here needs that service (the
# tests run a server of their own), so no service is started while installing, unless a policy says otherwise.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    trap '$SUDO rm -f "$policy"' EXIT
fi
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
