#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed desktop files pass their validators and agree with each other and with the game:
# the desktop entry starts the installed launcher and names an installed icon, the metainfo
# launches that entry, every icon has its theme size, the man page documents every option that
# --help lists, the metainfo holds what a software store asks for, and the copyright file carries
# LICENSE in the machine-readable Debian form.
#   install_files.sh GAME_FOLDER   (the build tree is the folder above it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"
. "$here/lib_dep5.sh"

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
validate appstreamcli '^(✔ )?Validation was successful\.?$|^$' \
    appstreamcli validate --pedantic --no-net "$metainfo"
validate "mandoc -T lint" '^$' mandoc -T lint -W style "$manpage"
# man prints the page on standard output and its warnings on standard error.
validate "man --warnings" '^$' sh -c 'MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null' sh "$manpage"

# What a store refuses an entry for and this validator lets through: the licence, a summary of
# more than 35 characters, a release that says nothing of what it brings.
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no MIT licence"
summary=$(sed -n 's|^ *<summary>\(.*\)</summary>$|\1|p' "$metainfo")
[ -n "$summary" ] && [ "$(LC_ALL=C.UTF-8 awk '{ print length($0) }' <<<"$summary")" -le 35 ] \
    || fail "the metainfo's summary is missing or longer than 35 characters: '$summary'"
sed -n '/<release /,/<\/release>/p' "$metainfo" | grep -q '<description>' \
    || fail "the metainfo's release has no description"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "the metainfo lost its content rating"

# The copyright file: the checker itself first, on files that each break the format once.
dep5=$work/dep5
while IFS='|' read -r what text; do
    printf "$text" "$DEP5_FORMAT" >"$dep5"
    got=$(dep5_fault "$dep5") && fail "dep5_fault passed a copyright file with $what"
    note "dep5_fault on a file with $what: $got"
done <<'EOF'
no header|Files: *\nCopyright: 2026 us\nLicense: Expat\n text\n
another format|Format: http://example.org/%%s\n\nFiles: *\nCopyright: 2026 us\nLicense: Expat\n text\n
no Files paragraph|Format: %s\n\nLicense: Expat\n text\n
no Copyright|Format: %s\n\nFiles: *\nLicense: Expat\n text\n
a licence with no text|Format: %s\n\nFiles: *\nCopyright: 2026 us\nLicense: Expat\n
a stand-alone licence with no text|Format: %s\n\nFiles: *\nCopyright: 2026 us\nLicense: Expat\n\nLicense: Expat\n
a blank line in the licence text|Format: %s\n\nFiles: *\nCopyright: 2026 us\nLicense: Expat\n text\n\n more\n
a line of spaces in the licence text|Format: %s\n\nFiles: *\nCopyright: 2026 us\nLicense: Expat\n text\n \n more\n
a field twice|Format: %s\n\nFiles: *\nCopyright: 2026 us\nCopyright: 2025 us\nLicense: Expat\n text\n
a line that is no field|Format: %s\n\nFiles: *\nCopyright 2026 us\nLicense: Expat\n text\n
EOF
printf 'Format: %s\n\nFiles: *\nCopyright: 2026 us\nLicense: Expat\n\nLicense: Expat\n text\n .\n more\n' \
    "$DEP5_FORMAT" >"$dep5"
got=$(dep5_fault "$dep5") || fail "dep5_fault refused a good file with a stand-alone licence: $got"
copyright=$root/share/doc/tessarin/copyright
dep5_fault "$copyright" >"$work/fault" || fail "copyright: $(cat "$work/fault")"
# Its licence text, unindented, is LICENSE's from the permission on.
license=$here/../../LICENSE
sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed '1d; /^$/d; s/^ //; s/^\.$//' >"$work/license"
sed -n '/^Permission/,$p' "$license" | cmp -s - "$work/license" \
    || fail "the copyright file's licence text is not that of LICENSE"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$license")" "$copyright" \
    || fail "the copyright file does not name LICENSE's holder"
note "copyright: DEP-5, the licence of LICENSE"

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
