#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need (Debian 12, as root or via sudo).
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git ca-certificates
  clang libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libpng-dev libjpeg-dev libgif-dev libsqlite3-dev libexpat1-dev gdal-bin
  tzdata gpsd gpsd-clients gpsbabel xvfb xauth x11-utils x11-apps xdotool libx11-dev
  desktop-file-utils dpkg-dev file util-linux gzip
  libdbus-1-dev dbus python3-dbusmock
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
