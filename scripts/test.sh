#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs the tests (--sanitize: under ASan and UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-sanitize
# Mesa's shader cache writes from a thread of its own that can still be running at exit,
# where the leak checker's stop-the-world then crashes; tests gain nothing from the cache.
export MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
