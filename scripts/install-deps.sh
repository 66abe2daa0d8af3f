#!/usr/bin/env bash
# Installs every Debian package the game, its asset generator and its tests need.
# Idempotent: packages already present are skipped, and apt is only asked when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ clang libclang-rt-14-dev cmake ninja-build pkg-config git
  # Vulkan: headers with Vulkan-Hpp, loader, software driver, validation layer
  libvulkan-dev mesa-vulkan-drivers vulkan-validationlayers vulkan-tools
  # libraries
  libglfw3-dev libglm-dev libimgui-dev libtinyobjloader-dev libinih-dev
  glslang-dev glslang-tools spirv-tools libbullet-dev libstb-dev libgtest-dev
  # sound: OpenAL Soft to play it, libsndfile to read and write WAV files
  libopenal-dev libsndfile1-dev
  # end-to-end tests: virtual display, key presses, screenshots, the installed desktop entry
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick desktop-file-utils
  # end-to-end tests of sound: loudness read from the mix OpenAL writes to a file
  sox
  # the Debian package: cpack's dpkg-shlibdeps (dpkg-dev), its checks (lintian, AppStream's
  # validator, man for the manual page) and readelf (binutils) in its end-to-end test
  dpkg-dev lintian appstream man-db binutils
  # fonts come from the npm registry
  nodejs ca-certificates
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm is a separate Debian package, but a Node.js from elsewhere may bring its own.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
