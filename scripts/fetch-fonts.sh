#!/usr/bin/env bash
# Fetches the HUD fonts from the npm registry into a cache folder (default <repo>/.cache/fonts).
# The build copies them from there into the asset tree; it never downloads anything itself.
# Idempotent: does nothing when the four fonts and their licence texts are already present.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${1:-$repo_root/.cache/fonts}"

# Pinned package versions: bump deliberately, the HUD layout is tuned to these glyphs.
ORBITRON_PKG="@expo-google-fonts/orbitron@0.4.2"
FONTAWESOME_PKG="@fortawesome/fontawesome-free@5.15.4"

wanted=(
  Orbitron-bold.ttf Orbitron-regular.ttf font_awesome_solid.otf font_awesome_outline.otf
  LICENSE-Orbitron.txt LICENSE-Orbitron-package.txt LICENSE-FontAwesome.txt
)
complete=1
for f in "${wanted[@]}"; do
  [ -s "$cache/$f" ] || complete=0
done
if [ "$complete" -eq 1 ]; then
  echo "fonts: cache complete in $cache"
  exit 0
fi

command -v npm >/dev/null 2>&1 || { echo "fonts: npm is missing (run scripts/install-deps.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# npm pack prints the tarball's file name as its last line of standard output.
fetch() {
  local spec="$1" dest="$2" tarball
  tarball="$(cd "$work" && npm pack --silent "$spec" | tail -n 1)"
  [ -f "$work/$tarball" ] || { echo "fonts: npm pack $spec gave no tarball" >&2; exit 1; }
  mkdir -p "$dest"
  tar -xzf "$work/$tarball" -C "$dest"
}

echo "fonts: fetching $ORBITRON_PKG and $FONTAWESOME_PKG"
fetch "$ORBITRON_PKG" "$work/orbitron"
fetch "$FONTAWESOME_PKG" "$work/fontawesome"

orb="$work/orbitron/package"
fa="$work/fontawesome/package"
mkdir -p "$cache"
# Copy into a staging name first so an interrupted run never leaves a half-written font behind.
put() { cp "$1" "$cache/.$2.part" && mv "$cache/.$2.part" "$cache/$2"; }
put "$orb/700Bold/Orbitron_700Bold.ttf" Orbitron-bold.ttf
put "$orb/400Regular/Orbitron_400Regular.ttf" Orbitron-regular.ttf
put "$fa/webfonts/fa-solid-900.ttf" font_awesome_solid.otf
put "$fa/webfonts/fa-regular-400.ttf" font_awesome_outline.otf
put "$orb/LICENSE_FONT" LICENSE-Orbitron.txt
put "$orb/LICENSE" LICENSE-Orbitron-package.txt
put "$fa/LICENSE.txt" LICENSE-FontAwesome.txt
echo "fonts: cached in $cache"
