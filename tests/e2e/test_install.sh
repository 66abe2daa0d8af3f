#!/usr/bin/env bash
# `cmake --install` into a fresh prefix (with a space in its path) lays the game out as a desktop
# game: the executable in bin/, the build's asset tree in share/vorn/assets/, a desktop entry that
# passes desktop-file-validate and starts the installed program, and the icon as PNGs of their
# sizes. The installed game, started from another folder, finds its tree, shows its first frame and
# quits on Escape with status 0.
source "$(dirname "$0")/lib.sh"

readonly kIconSizes="48 128 256"
build=$(dirname "$VORN_GAME")
prefix="$(realpath "$E2E_WORK")/installed game"
cmake --install "$build" --prefix "$prefix" > "$E2E_WORK/install.log" 2>&1 ||
    { fail "cmake --install failed:"; cat "$E2E_WORK/install.log"; e2e_finish; }

[ -x "$prefix/bin/VORN_VK_Solution" ] || fail "no executable bin/VORN_VK_Solution"
# The tree as the build made it, file for file: generated models, textures and shaders, the fonts,
# the committed flights and the shipped settings.
diff -r "$VORN_ASSET_DIR" "$prefix/share/vorn/assets" > "$E2E_WORK/tree.diff" ||
    { fail "the installed tree differs from the build's:"; head -n 20 "$E2E_WORK/tree.diff"; }
for file in settings.ini shader/texture_frag.spv models/spaceship.obj textures/cubemap/px.dds \
    fonts/Orbitron-regular.ttf replays/won.replay replays/lost.replay; do
    [ -s "$prefix/share/vorn/assets/$file" ] || fail "no assets/$file installed"
done
[ "$(ls "$prefix")" = "$(printf 'bin\nshare')" ] || fail "more than bin/ and share/ installed: $(ls "$prefix")"

entry=$prefix/share/applications/vorn.desktop
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" > "$E2E_WORK/validate.log" 2>&1 ||
        { fail "desktop-file-validate rejects the entry:"; cat "$E2E_WORK/validate.log"; }
    [ ! -s "$E2E_WORK/validate.log" ] || { fail "desktop-file-validate has remarks:"; cat "$E2E_WORK/validate.log"; }
    grep -qxF "Exec=\"$prefix/bin/VORN_VK_Solution\"" "$entry" || fail "Exec does not start the installed game: $(grep ^Exec= "$entry")"
    grep -qxF "Icon=vorn" "$entry" || fail "the entry names no icon vorn"
else
    fail "no desktop entry share/applications/vorn.desktop"
fi

for size in $kIconSizes; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/vorn.png
    described=$(identify -format '%m %wx%h %A' "$icon" 2>&1)
    # A transparent background: ImageMagick names the alpha channel "Blend" (older: "True").
    [[ "$described" =~ ^"PNG ${size}x$size "(Blend|True)$ ]] || fail "$icon: '$described', expected a ${size}x$size PNG with alpha"
    # The ship on a transparent background: clear corners, and the ship covering a fair part.
    read -r corners covered <<< "$(convert "$icon" -alpha extract \
        -format '%[fx:p{0,0}+p{w-1,0}+p{0,h-1}+p{w-1,h-1}] %[fx:round(100*mean)]' info: 2>&1)"
    [ "$corners" = 0 ] || fail "$icon: the corners are not transparent"
    (( covered >= 10 && covered <= 60 )) || fail "$icon: the ship covers $covered % of the picture"
done

elsewhere=$E2E_WORK/elsewhere
mkdir -p "$elsewhere"
e2e_start_in "$elsewhere" "$prefix/bin/VORN_VK_Solution"
e2e_wait_window && e2e_wait_first_frame
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_line "ENGINE: assets found in \"$prefix/share/vorn\""
expect_no_line_containing "ERROR: "
expect_no_validation_messages
e2e_finish
