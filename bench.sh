#!/usr/bin/env bash
# Builds and runs the benchmarks whose names contain the argument, or all of them. Use a quiet machine.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quorlen-bench
build/release/quorlen-bench "$@"
