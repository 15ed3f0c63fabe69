#!/usr/bin/env bash
# Installs what is missing, then builds and tests the presets named, or release, asan and tsan.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install.sh
echo "== Checking the formatting"
scripts/format.sh --check

(($#)) || set -- release asan tsan
for preset in "$@"; do
  echo "== Building $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  [[ $preset != release ]] || cmake --build --preset release --target link_checks
  echo "== Testing $preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
