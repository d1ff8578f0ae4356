#!/usr/bin/env bash
# Configures and builds into build/ (build-sanitize/ with --sanitize, build-release/ with
# --release).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARROM_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DCARROM_SANITIZE=ON -DCARROM_BENCH=OFF -DCARROM_WERROR=ON)
elif [ "${1:-}" = "--release" ]; then
  # The optimised game alone, as it is installed and packaged.
  dir=build-release
  flags=(-DCMAKE_BUILD_TYPE=Release -DCARROM_TESTS=OFF -DCARROM_BENCH=OFF -DCARROM_WERROR=ON)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
