#!/usr/bin/env bash
# Builds the program as it stood at a commit, for timing or comparing against it:
#   bench/build_commit.sh COMMIT DIR   ->   DIR/build/preprocessor
# The commit is taken out with git archive into DIR/src (the working tree is not touched).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 COMMIT DIR" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2/src"
git -C "$repo" archive "$1" | tar -x -C "$2/src"
cmake -S "$2/src" -B "$2/build" -G Ninja -DPP_BUILD_TESTS=OFF >/dev/null
cmake --build "$2/build" >/dev/null
echo "$2/build/preprocessor"
