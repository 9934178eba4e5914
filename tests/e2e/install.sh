#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as a player installs it: cmake --install into a folder whose path holds spaces, and the
# .deb from cpack unpacked with dpkg-deb. Each copy is started through its launcher from another
# folder, must reach the menu and quit with status 0 on Esc; a demo recorded by a relative name
# lands in the folder the launcher was started from. Both copies carry the copyright file in the
# machine-readable Debian form; the packaged game is stripped of .symtab and .comment, and lintian
# (where installed) finds no error or warning in the .deb and, unless the build carries
# sanitizers, no missing hardening.
#   install.sh GAME_FOLDER   (the build tree is the folder above it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"
. "$here/lib_dep5.sh"

game_setup install.sh "${1-}"
build=$(dirname "$game")
[ -f "$build/cmake_install.cmake" ] || fail "no build tree at $build"

# Everything the game and the desktop need, relative to the prefix.
installed_files=(
    games/tessarin
    lib/games/tessarin/tessarin
    share/games/tessarin/blocks.bmp share/games/tessarin/sprites.bmp share/games/tessarin/back.bmp
    share/games/tessarin/calyxlogo.bmp share/games/tessarin/tessarinlogo.bmp
    share/games/tessarin/audio/shoot.wav share/games/tessarin/audio/explode.wav
    share/games/tessarin/audio/launch.wav
    share/applications/tessarin.desktop
    share/metainfo/org.tessarin.tessarin.metainfo.xml
    share/man/man6/tessarin.6.gz
    share/doc/tessarin/changelog.gz share/doc/tessarin/copyright
    share/icons/hicolor/32x32/apps/tessarin.png share/icons/hicolor/48x48/apps/tessarin.png
    share/icons/hicolor/64x64/apps/tessarin.png share/icons/hicolor/128x128/apps/tessarin.png
    share/icons/hicolor/256x256/apps/tessarin.png
)

check_files() {   # check_files PREFIX_FOLDER
    local f
    for f in "${installed_files[@]}"; do
        [ -f "$1/$f" ] || fail "$f missing under $1"
    done
    [ -x "$1/games/tessarin" ] || fail "the launcher is not executable"
    dep5_fault "$1/share/doc/tessarin/copyright" >"$work/dep5" || fail "copyright: $(cat "$work/dep5")"
}

# Starts the launcher $1 from folder $2 with the other arguments, waits for the menu and quits it
# with Esc.
play_to_menu_and_quit() {
    local launcher=$1 from=$2
    shift 2
    (cd "$from" && exec "$launcher" "$@" >"$work/out" 2>"$work/err") &
    pid=$!
    stop_on_exit "$pid"
    wait_state menu 40
    key_hold Escape 0.5
    wait_end 15
    [ "$rc" -eq 0 ] || fail "$launcher ended with status $rc, expected 0: $(cat "$work/err")"
}

elsewhere="$work/some other folder"
mkdir -p "$elsewhere"
xvfb_start

# --- cmake --install under DESTDIR, into a prefix whose path holds spaces.
note "cmake --install"
dest="$work/dest dir"
prefix="/opt/tessarin game"
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$work/install.log")"
check_files "$dest$prefix"
# A demo named relative to the caller's folder is written there, not in the data folder.
play_to_menu_and_quit "$dest$prefix/games/tessarin" "$elsewhere" --record "quit at once.demo"
head -n 1 "$elsewhere/quit at once.demo" | grep -q '^tessarin-demo ' \
    || fail "--record through the launcher wrote no demo in the caller's folder: $(ls "$elsewhere")"
[ ! -e "$dest$prefix/share/games/tessarin/quit at once.demo" ] \
    || fail "--record through the launcher wrote into the data folder"

# --- The .deb, unpacked.
note "cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/tessarin_*.deb)
[ -f "${debs[0]}" ] || fail "cpack wrote no tessarin_*.deb: $(ls "$work/package")"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *liballegro4.4* ]] || fail "the package does not depend on liballegro4.4: '$depends'"
[[ $depends == *libsdl2-2.0-0* ]] || fail "the package does not depend on libsdl2-2.0-0: '$depends'"
note "Depends: $depends"
unpacked="$work/unpacked package"
dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x failed"
check_files "$unpacked/usr"
grep -qx 'Exec=/usr/games/tessarin --desktop' "$unpacked/usr/share/applications/tessarin.desktop" \
    || fail "the packaged desktop entry does not start /usr/games/tessarin --desktop"
# Stripped as Debian strips: no symbol table, no compiler banner.
sections=$(readelf -S -W "$unpacked/usr/lib/games/tessarin/tessarin") || fail "readelf failed"
for section in .symtab .comment; do
    ! grep -qF " $section " <<<"$sections" || fail "the packaged game still has its $section section"
done
play_to_menu_and_quit "$unpacked/usr/games/tessarin" "$elsewhere"

# Lintian's errors and warnings, and its hardening tags at any level (a sanitizer build has no
# fortified calls, so there they may stay). It warns when run as root; that line is not about the
# package.
if command -v lintian >/dev/null; then
    lintian -I "$deb" >"$work/lintian" 2>&1 || fail "lintian failed: $(cat "$work/lintian")"
    allowed='^running with root privileges is not recommended!$|^[IP]: '
    if grep -q '^TESSARIN_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
        note "a sanitizer build: its hardening tags are not counted"
    else
        allowed='^running with root privileges is not recommended!$|^[IP]: [^ ]+ (?!hardening-)'
    fi
    faults=$(grep -Pv "$allowed" "$work/lintian")
    [ -z "$faults" ] || fail "lintian on the .deb:"$'\n'"$faults"
    note "lintian: $(grep -c '^[IP]: ' "$work/lintian") info tags, no error or warning"
else
    note "lintian is not installed: the package is not linted"
fi

echo "install: ok"
