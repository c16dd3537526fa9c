#!/usr/bin/env bash
# Builds the Debian package twice, from two clones of the last commit in
# directories of different names, with SOURCE_DATE_EPOCH taken from that
# commit, and fails unless the two packages are byte-identical. With a
# folder named, it keeps the package there, with the program as built
# (before the package stripped it).
# Usage: packaging/check_reproducible.sh [KEEP_IN_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

for clone in one another-clone; do
  git clone --quiet "$PWD" "$work/$clone"
  (
    cd "$work/$clone"
    cmake --preset release -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset release -j"$(nproc)" >/dev/null
    cd build/release
    cpack -G DEB >/dev/null
  )
done

packages=("$work"/one/build/release/matinv_*.deb "$work"/another-clone/build/release/matinv_*.deb)
sha256sum "${packages[@]}" | sed "s|$work/||"
if ! cmp -s "${packages[@]}"; then
  echo "check_reproducible: the two packages differ" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  mkdir -p "$1"
  cp "${packages[0]}" "$work"/one/build/release/dialogue/matinv "$1"/
fi
