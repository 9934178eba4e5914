#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every C++, CMake and shell source names its licence in an SPDX line near its top.
#   licence_check.sh SOURCE_FOLDER
set -u
cd "${1:?usage: licence_check.sh SOURCE_FOLDER}" || exit 1
missing=$(find . \( -path './build*' -o -path './.git' \) -prune -o -type f \
              \( -name '*.cpp' -o -name '*.h' -o -name '*.cmake' -o -name CMakeLists.txt \
                 -o -name '*.sh' -o -path ./run.sh -o -path ./.ci/run -o -path ./dist/tessarin.in \) \
              -print | sort | while read -r f; do
              head -3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$f"
          done)
if [ -n "$missing" ]; then
    echo "licence: no SPDX-License-Identifier line in:"
    echo "$missing"
    exit 1
fi
echo "licence: every source names its licence"
