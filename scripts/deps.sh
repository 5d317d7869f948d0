#!/usr/bin/env bash
# Installs what the build needs on Debian 12 and sets ccache up so that fresh clones on
# the same machine reuse earlier builds. Sourced by the run and test scripts (and by a
# developer's shell, so it leaves the shell's options alone).

packages=(cmake ninja-build ccache g++ pkg-config libgtest-dev libbenchmark-dev libjson-c-dev libpng-dev libjpeg62-turbo-dev libgif-dev libbz2-dev libsdl2-dev libssl-dev)
# Outline fonts (FreeType with its SDF modules, fontconfig's font list) and the font the
# text tests draw with.
packages+=(libfreetype-dev libfontconfig-dev fonts-dejavu-core)
# The graphics device: Mesa's OpenGL drivers (software rendering through EGL where there is
# no display, as on SDL's offscreen driver).
packages+=(libegl1 libegl-mesa0 libgl1-mesa-dri libgbm1)
# A sourcing script may ask for more (the tests add an X server for the window tests).
packages+=(${ZV_EXTRA_PACKAGES:-})
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y "${missing[@]}"
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zorvane-ccache}"
export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
