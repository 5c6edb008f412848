#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need (idempotent).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config ccache clang-tidy-16
  qt6-base-dev libfontconfig-dev qt6-declarative-dev qt6-httpserver-dev qt6-svg-dev qcoro-qt6-dev qtkeychain-qt6-dev
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qtquick-shapes qml6-module-qttest
  qml6-module-qtqml-models qml6-module-qtquick-dialogs
  dbus-daemon dbus-x11 gnome-keyring libsecret-1-0 desktop-file-utils
  fonts-dejavu-core fonts-noto-color-emoji xvfb xauth libgl1-mesa-dri x11-apps imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
