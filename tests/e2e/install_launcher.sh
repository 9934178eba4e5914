#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed launcher, every way a player or a desktop can start it: it must find the game
# from its own place (through symbolic links and the search path too), start it inside the data
# folder with every argument unchanged, tell it the caller's folder in TESSARIN_CALLER_DIR and
# hand back its exit status. A stub stands in for the game and reports what it was given; the
# real game then answers --help and a bad option through the launcher.
#   install_launcher.sh GAME_FOLDER   (the build tree is the folder above it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib_xvfb.sh"

game_setup install_launcher.sh "${1-}"
build=$(dirname "$game")

dest="$work/dest dir"
prefix="/opt/tessarin's game"
root=$dest$prefix
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$work/install.log")"
launcher=$root/games/tessarin
data=$(cd "$root/share/games/tessarin" && pwd -P)
real_game=$root/lib/games/tessarin/tessarin

# The real game answers the simplest options through the launcher, from anywhere.
mkdir -p "$work/caller"
out=$(cd "$work/caller" && "$launcher" --help) || fail "--help through the launcher: status $?"
[[ $out == *--scale* ]] || fail "--help through the launcher printed: $out"
(cd "$work/caller" && "$launcher" --scale 0 >/dev/null 2>"$work/err")
rc=$?
[ $rc -eq 2 ] || fail "a bad option through the launcher: status $rc, expected 2"
[[ $(cat "$work/err") == *--scale* ]] || fail "a bad option through the launcher: $(cat "$work/err")"

# The stub prints where it runs, what it was told and each argument, then ends with status 7.
mv "$real_game" "$real_game.real"
cat >"$real_game" <<'EOF'
#!/bin/sh
printf 'cwd=<%s>\n' "$(pwd -P)"
printf 'caller=<%s>\n' "${TESSARIN_CALLER_DIR-unset}"
printf 'argc=%s\n' $#
for a in "$@"; do printf 'arg=<%s>\n' "$a"; done
exit 7
EOF
chmod +x "$real_game"

# What the stub must print when called from folder $1 with the remaining arguments.
expected() {
    local from=$1
    shift
    printf 'cwd=<%s>\n' "$data"
    printf 'caller=<%s>\n' "$from"
    printf 'argc=%s\n' $#
    for a in "$@"; do printf 'arg=<%s>\n' "$a"; done
}

args=(one "two words" "" --window -- "*" "$(printf 'new\nline')" "  padded  " "--record=a b.demo")

# Runs "$@" from folder $from and compares the stub's report with the expected one.
check() {   # check NAME FROM CALLER_SEEN COMMAND...
    local name=$1 from=$2 seen=$3 got rc
    shift 3
    got=$(cd "$from" && "$@" "${args[@]}")
    rc=$?
    [ $rc -eq 7 ] || fail "$name: status $rc, expected the game's 7"
    [ "$got" = "$(expected "$seen" "${args[@]}")" ] \
        || fail "$name: the game was started wrongly; it reported:"$'\n'"$got"
    note "$name: ok"
}

callerdir=$(cd "$work/caller" && pwd -P)
mkdir -p "$work/links/deeper" "$work/path bin"
ln -s "$launcher" "$work/links/absolute"
ln -s "../../dest dir/opt/tessarin's game/games/tessarin" "$work/links/deeper/relative"
ln -s "deeper/relative" "$work/links/chain"
ln -s "$launcher" "$work/path bin/tessarin"
ln -s "$work/caller" "$work/caller link"
mkdir -p "$work/decoy/share/games/tessarin"

check "absolute path" "$work/caller" "$callerdir" "$launcher"
check "relative path" "$root" "$(cd "$root" && pwd -P)" games/tessarin
check "through sh, no slash" "$root/games" "$(cd "$root/games" && pwd -P)" sh tessarin
check "absolute symlink" "$work/caller" "$callerdir" "$work/links/absolute"
check "relative symlink" "$work/caller" "$callerdir" "$work/links/deeper/relative"
check "chain of symlinks" "$work/caller" "$callerdir" "$work/links/chain"
check "search path" "$work/caller" "$callerdir" env PATH="$work/path bin:/usr/bin:/bin" tessarin
check "caller folder through a symlink" "$work/caller link" "$callerdir" "$launcher"
check "CDPATH and IFS set" "$work/caller" "$callerdir" \
    env CDPATH="$work/decoy" IFS=/ "$launcher"
check "a stale TESSARIN_CALLER_DIR" "$work/caller" "$callerdir" \
    env TESSARIN_CALLER_DIR=/somewhere/else "$launcher"
# Where /bin/sh is bash, it takes functions from the environment; none may replace a builtin.
check "bash as sh, a cd function in the environment" "$work/caller" "$callerdir" \
    env 'BASH_FUNC_cd%%=() { echo hijacked; }' bash --posix "$launcher"

# A caller folder that no longer exists: the game still starts, told nothing.
mkdir "$work/gone"
got=$(cd "$work/gone" && rmdir "$work/gone" && TESSARIN_CALLER_DIR=/stale "$launcher" x 2>/dev/null)
rc=$?
[ $rc -eq 7 ] || fail "from a removed folder: status $rc, expected 7"
[[ $got == *"caller=<unset>"* ]] || fail "from a removed folder the game was told: $got"

# A broken installation: one line naming what is missing, status 1, as for a missing picture.
broken() {   # broken NAME EXPECTED_PREFIX
    local err rc
    err=$("$launcher" 2>&1 >/dev/null)
    rc=$?
    [ $rc -eq 1 ] || fail "$1: status $rc, expected 1 ($err)"
    [ "$(wc -l <<<"$err")" -eq 1 ] && [[ $err == "$2"* ]] || fail "$1: said '$err'"
    note "$1: ok"
}
mv "$real_game" "$work/game.away"
broken "the game missing" "tessarin: no game executable at "
mv "$work/game.away" "$real_game"
chmod -x "$real_game"
broken "the game not executable" "tessarin: no game executable at "
chmod +x "$real_game"
mv "$root/share/games/tessarin" "$work/data.away"
broken "the data folder missing" "tessarin: no game data folder at "
mv "$work/data.away" "$root/share/games/tessarin"

echo "install_launcher: ok"
