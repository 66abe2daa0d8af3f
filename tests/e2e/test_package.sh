#!/usr/bin/env bash
# `cpack -G DEB` on the built tree makes vorn_<version>_<arch>.deb, laid out as Debian keeps games:
# the program /usr/games/vorn, the build's asset tree in /usr/share/games/vorn/assets, the menu
# entry, the icons, the AppStream metainfo, the manual page, the copyright file and the changelog.
# Its control fields name the libraries' packages and a Vulkan driver; lintian finds no error; the
# metainfo, the menu entry and the manual page pass their checkers. Extracted into a folder of its
# own, the game says its version, and started from an empty folder it finds the extracted tree
# beside its program and flies the committed winning flight to the end its file records.
source "$(dirname "$0")/lib.sh"

readonly kDecisionLimit=300  # seconds; the flight lasts about 11 s of game time
readonly kMetainfo=usr/share/metainfo/io.github.vorn.vorn.metainfo.xml
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$VORN_GAME")
version=$("$VORN_GAME" --version | sed -n 's/^VORN //p')
arch=$(dpkg --print-architecture)
deb=$E2E_WORK/package/vorn_${version}_$arch.deb

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_WORK/package" > "$E2E_WORK/cpack.log" 2>&1 ||
    fail "cpack failed"
if [ ! -f "$deb" ]; then
    fail "no package $(basename "$deb"); cpack made: $(ls "$E2E_WORK/package" 2>/dev/null | tr '\n' ' ')"
    cat "$E2E_WORK/cpack.log"
    e2e_finish
fi

# The file list: every key file in its Debian place, owned by root with the usual modes, nothing
# outside /usr/games and /usr/share, and no second name for the program.
dpkg-deb -c "$deb" > "$E2E_WORK/contents" || fail "dpkg-deb -c cannot list the package"
awk '{ print $6 }' "$E2E_WORK/contents" | sed 's|^\./||; s|/$||' > "$E2E_WORK/paths"
tree=usr/share/games/vorn/assets
for path in usr/games/vorn $tree/settings.ini $tree/shader/texture_frag.spv $tree/models/spaceship.obj \
    $tree/textures/cubemap/px.dds $tree/sounds/engine_loop.wav $tree/fonts/Orbitron-regular.ttf \
    $tree/replays/won.replay $tree/replays/lost.replay usr/share/applications/vorn.desktop \
    usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/vorn.png $kMetainfo \
    usr/share/man/man6/vorn.6.gz usr/share/doc/vorn/copyright usr/share/doc/vorn/changelog.gz; do
    grep -qxF "$path" "$E2E_WORK/paths" || fail "the package lacks /$path"
done
grep -qE '^-rwxr-xr-x root/root .* \./usr/games/vorn$' "$E2E_WORK/contents" ||
    fail "/usr/games/vorn is not a program of root's with mode 755: $(grep '/usr/games/vorn$' "$E2E_WORK/contents")"
odd=$(grep -vE '^(-rw-r--r--|drwxr-xr-x|-rwxr-xr-x) root/root ' "$E2E_WORK/contents")
[ -z "$odd" ] || fail "entries not of root with the modes 644 or 755: $odd"
outside=$(grep -vE '^(|usr|usr/games(/.*)?|usr/share(/.*)?)$' "$E2E_WORK/paths")
[ -z "$outside" ] || fail "entries outside /usr/games and /usr/share: $outside"
! grep -q VORN_VK_Solution "$E2E_WORK/paths" || fail "the package holds a VORN_VK_Solution"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vorn ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the game says $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture), dpkg's is $arch"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
contact='^[^<]+ <[^@>]+@[^>]+>$'
[[ "$(field Maintainer)" =~ $contact ]] || fail "Maintainer is not a name and an address: $(field Maintainer)"
[ -n "$(field Description | head -n 1)" ] && [ "$(field Description | wc -l)" -ge 3 ] ||
    fail "Description lacks a summary or a long description"
field Depends | sed 's/, /\n/g' > "$E2E_WORK/depends"
grep -qxF "mesa-vulkan-drivers | vulkan-icd" "$E2E_WORK/depends" ||
    fail "Depends lacks the Vulkan driver alternative: $(field Depends)"
# Each library the program links comes from a package that Depends names.
dpkg-deb -x "$deb" "$E2E_WORK/root" || fail "dpkg-deb -x cannot extract the package"
root=$E2E_WORK/root
game=$root/usr/games/vorn
# owners_of <library path>: the installed packages that hold the library, by the path the loader
# found, the file it links to, or either in the other half of a merged /usr.
owners_of() {
    local path candidate
    for path in "$1" "$(realpath "$1")"; do
        for candidate in "$path" "/usr$path" "${path#/usr}"; do
            # "libfoo1:amd64, libfoo1:i386: /usr/lib/.../libfoo.so.1": the packages, without their architecture.
            dpkg-query -S "$candidate" 2>/dev/null | sed 's|: /.*||' | tr ',' '\n' | sed 's/^ *//; s/:.*//' |
                sort -u | grep . && return
        done
    done
}
libraries=$(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
[ -n "$libraries" ] || fail "readelf finds no libraries the program links"
for library in $libraries; do
    path=$(ldd "$game" | awk -v name="$library" '$1 == name { print $3 }')
    [[ "$path" == /* ]] || { fail "the loader finds no $library"; continue; }
    owners=$(owners_of "$path")
    [ -n "$owners" ] || { fail "no installed package holds $library"; continue; }
    found=0
    for owner in $owners; do
        # A dependency is "name", "name (>= version)" or alternatives of these joined by " | ".
        awk -v name="$owner" '{ n = split($0, alternatives, / \| /)
                                for (i = 1; i <= n; i++) { split(alternatives[i], words, " "); if (words[1] == name) found = 1 } }
                              END { exit !found }' "$E2E_WORK/depends" && found=1
    done
    [ "$found" = 1 ] || fail "Depends names no package of $library ($(echo $owners)): $(field Depends)"
done
# Stripped: no symbol table, no debug sections.
sections=$(readelf -S -W "$game" | grep -oE '\.(symtab|debug_[a-z_]+)' | sort -u | tr '\n' ' ')
[ -z "$sections" ] || fail "/usr/games/vorn is not stripped: $sections"

# The tree as the build made it, file for file.
diff -r "$VORN_ASSET_DIR" "$root/$tree" > "$E2E_WORK/tree.diff" ||
    { fail "the packaged tree differs from the build's:"; head -n 20 "$E2E_WORK/tree.diff"; }

# The menu entry starts the packaged command; the metainfo describes it and passes AppStream's
# checks, alone and with the package's tree around it.
entry=$root/usr/share/applications/vorn.desktop
desktop-file-validate "$entry" > "$E2E_WORK/desktop.log" 2>&1 && [ ! -s "$E2E_WORK/desktop.log" ] ||
    { fail "desktop-file-validate has remarks on the entry:"; cat "$E2E_WORK/desktop.log"; }
grep -qxF "Exec=/usr/games/vorn" "$entry" || fail "Exec does not name /usr/games/vorn: $(grep ^Exec= "$entry")"
grep -qxF "Icon=vorn" "$entry" || fail "the entry names no icon vorn"
appstreamcli validate --no-net --pedantic "$root/$kMetainfo" > "$E2E_WORK/appstream.log" 2>&1 ||
    { fail "appstreamcli rejects the metainfo:"; cat "$E2E_WORK/appstream.log"; }
appstreamcli validate-tree --no-net "$root" > "$E2E_WORK/appstream-tree.log" 2>&1 ||
    { fail "appstreamcli rejects the package's tree:"; cat "$E2E_WORK/appstream-tree.log"; }
grep -qF "<launchable type=\"desktop-id\">vorn.desktop</launchable>" "$root/$kMetainfo" ||
    fail "the metainfo does not launch vorn.desktop"
grep -qF "<name>$(sed -n 's/^Name=//p' "$entry")</name>" "$root/$kMetainfo" ||
    fail "the metainfo's name is not the entry's"

# The manual page: no warnings from man, every option of the usage and every key of the README's
# controls table described, the files named.
man --warnings -l "$root/usr/share/man/man6/vorn.6.gz" > "$E2E_WORK/man.txt" 2> "$E2E_WORK/man.log"
[ ! -s "$E2E_WORK/man.log" ] || { fail "man warns about the manual page:"; cat "$E2E_WORK/man.log"; }
MANWIDTH=200 man -l "$root/usr/share/man/man6/vorn.6.gz" > "$E2E_WORK/man.txt" 2>/dev/null
sed -n '/^CONTROLS/,/^FILES/p' "$E2E_WORK/man.txt" > "$E2E_WORK/man-controls.txt"
for option in $("$game" --help | grep -oE -- '--[a-z]+' | sort -u); do
    grep -qE "^ +$option( |,|$)" "$E2E_WORK/man.txt" || fail "the manual page does not describe $option"
done
keys=$(sed -n '/^## Controls/,/^## /p' "$repo/README.md" | sed -n 's/^| \([^|]*\) |.*/\1/p' |
    sed 's| / |\n|g' | grep -xE '[A-Z]|F[0-9]+|Escape|Enter|Space|\[|\]')
[ "$(echo "$keys" | wc -w)" -ge 22 ] || fail "too few keys read from the README's controls table: $keys"
for key in $keys; do
    pattern=$(printf '%s' "$key" | sed 's/[][]/\\&/g')
    grep -qE "^ +(\S+ / )?$pattern( / \S+)?( |$)" "$E2E_WORK/man-controls.txt" ||
        fail "the manual page does not describe the key $key"
done
for file in "/$tree/settings.ini" '$XDG_CONFIG_HOME/vorn/settings.ini' '~/.config/vorn/settings.ini' \
    '$XDG_DATA_HOME/vorn/best.replay' '~/.local/share/vorn/best.replay' '$XDG_DATA_HOME/vorn/best-course-N.replay' \
    "/$tree/replays/won.replay"; do
    grep -qF -- "$file" "$E2E_WORK/man.txt" || fail "the manual page does not name $file"
done

# The changelog's latest entry is this version.
changelog_version=$(zcat "$root/usr/share/doc/vorn/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's latest entry is $changelog_version, the package $version (add an entry to packaging/changelog)"

# So is the metainfo's newest release (the first listed).
release=$(sed -nE 's/.*<release version="([^"]*)".*/\1/p' "$root/$kMetainfo" | head -n 1)
[ "$release" = "$version" ] ||
    fail "the metainfo's newest release is '$release', the package $version (add a <release> to the metainfo)"

# lintian: no errors; its remarks are printed for the log.
lintian --display-info "$deb" > "$E2E_WORK/lintian.log" 2>&1
lintian_status=$?
echo "---- lintian ----"; cat "$E2E_WORK/lintian.log"
[ "$lintian_status" = 0 ] || fail "lintian ended with status $lintian_status"
! grep -q '^E: ' "$E2E_WORK/lintian.log" || fail "lintian reports errors"

# The extracted game: its version, then the committed winning flight from an empty folder, the tree
# found relative to the program.
[ "$("$game" --version 2>&1)" = "VORN $version" ] || fail "the extracted game's --version: $("$game" --version 2>&1)"
replay=$root/$tree/replays/won.replay
decided=$(sed -n 's/^# \(GAME: decided at step .*\)$/\1/p' "$replay" | tail -n 1)
[ -n "$decided" ] || fail "the committed flight names no decided line"
elsewhere=$E2E_WORK/elsewhere
mkdir -p "$elsewhere"
e2e_start_in "$elsewhere" "$game" --replay "$replay"
if e2e_wait_window && e2e_wait_line "GAME: decided at step " "$kDecisionLimit"; then
    expect_line "$decided"
    e2e_keys Escape
fi
e2e_wait_exit 60
expect_status 0
expect_line "ENGINE: assets found in \"$root/usr/share/games/vorn\""
expect_no_line_containing "ERROR: "
expect_no_validation_messages
e2e_finish
