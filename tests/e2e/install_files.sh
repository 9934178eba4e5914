#!/usr/bin/env bash
# The installed desktop files pass their validators and agree with each other and with the game:
# the desktop entry starts the installed launcher and names an installed icon, the metainfo
# launches that entry, every icon has its theme size, and the man page documents every option
# that --help lists.
#   install_files.sh GAME_FOLDER   (the build tree is the folder above it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup install_files.sh "${1-}"
build=$(dirname "$game")
for tool in desktop-file-validate appstreamcli mandoc man identify; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

dest="$work/dest dir"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$work/install.log")"
root=$dest/usr
desktop=$root/share/applications/tessarin.desktop
metainfo=$root/share/metainfo/org.tessarin.tessarin.metainfo.xml
manpage=$root/share/man/man6/tessarin.6.gz

# Runs a validator; it must succeed and print nothing but lines matching ALLOWED_RE.
validate() {   # validate NAME ALLOWED_RE COMMAND...
    local name=$1 allowed=$2 out
    shift 2
    out=$("$@" 2>&1) || fail "$name failed: $out"
    out=$(grep -Ev "$allowed" <<<"$out")
    [ -z "$out" ] || fail "$name warned: $out"
    note "$name: ok"
}
validate desktop-file-validate '^$' desktop-file-validate "$desktop"
validate appstreamcli '^(✔ )?Validation was successful\.?$|^$' appstreamcli validate --no-net "$metainfo"
validate "mandoc -T lint" '^$' mandoc -T lint -W style "$manpage"
# man prints the page on standard output and its warnings on standard error.
validate "man --warnings" '^$' sh -c 'MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null' sh "$manpage"

# The entry starts the launcher at its installed place and shows the installed icon.
exec_line=$(grep '^Exec=' "$desktop")
[ "$exec_line" = "Exec=/usr/games/tessarin --desktop" ] || fail "desktop entry: $exec_line"
[ -x "$root/games/tessarin" ] || fail "the desktop entry's launcher is not installed"
grep -qx 'Icon=tessarin' "$desktop" || fail "the desktop entry does not name the tessarin icon"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry's categories"
grep -q '<launchable type="desktop-id">tessarin.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch tessarin.desktop"
version=$("$game/tessarin" --version) || fail "--version failed"
grep -q "<release version=\"${version#tessarin }\"" "$metainfo" \
    || fail "the metainfo has no release for '$version'"

# The entry names the launcher by its full path, quoted and escaped as desktop entries need.
# (CMake itself cannot install under a prefix holding a backslash.)
while IFS='|' read -r prefix want; do
    rm -rf "$work/quoting"
    DESTDIR="$work/quoting" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
        || fail "cmake --install --prefix '$prefix' failed: $(cat "$work/install.log")"
    entry=$work/quoting$prefix/share/applications/tessarin.desktop
    validate "desktop-file-validate, prefix '$prefix'" '^$' desktop-file-validate "$entry"
    got=$(grep '^Exec=' "$entry")
    [ "$got" = "Exec=$want --desktop" ] || fail "prefix '$prefix': $got, expected Exec=$want --desktop"
done <<'EOF'
/usr/local|/usr/local/games/tessarin
/opt/tessarin game|"/opt/tessarin game/games/tessarin"
/opt/it's a "game" $HOME `x`|"/opt/it's a \\"game\\" \\$HOME \\`x\\`/games/tessarin"
/opt/100%|/opt/100%%/games/tessarin
EOF

# Every theme size, square, with an alpha channel.
for size in 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/tessarin.png
    got=$(identify -format '%m %wx%h %[channels]' "$png" 2>&1) || fail "icon $size: $got"
    [ "$got" = "PNG ${size}x${size} srgba" ] || fail "icon $size is '$got'"
done

# The man page and --help name the same options.
help=$("$game/tessarin" --help) || fail "--help failed"
page=$(LC_ALL=C MANWIDTH=200 man -l "$manpage" 2>/dev/null)
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "the man page does not document $option"
done
note "the man page documents every option of --help"

echo "install_files: ok"
