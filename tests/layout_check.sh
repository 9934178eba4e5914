#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layers stay apart: the platform includes nothing of the game above it, and the demo file's
# reader and writer (what the fuzzer builds alone) include nothing of the game either.
#   layout_check.sh SOURCE_FOLDER
set -u
cd "${1:?usage: layout_check.sh SOURCE_FOLDER}" || exit 1
status=0

refuse() {   # refuse WHAT FOLDERS... : the files WHAT include a header from one of FOLDERS
    local what=$1; shift
    local pattern
    pattern="#include \"($(IFS='|'; echo "$*"))/"
    local found
    found=$(grep -nE "$pattern" $what 2>/dev/null)
    if [ -n "$found" ]; then
        echo "layout: $what include(s) a header from above:"
        echo "$found"
        status=1
    fi
}

refuse "platform/*.cpp platform/*.h" shell sprite rooms weapons demo app
refuse "demo/demofile.cpp demo/demofile.h demo/demoletters.cpp" shell sprite rooms weapons app data
[ "$status" -eq 0 ] && echo "layout: the platform and the demo file include nothing from above"
exit "$status"
