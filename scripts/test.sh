#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs the tests (--sanitize: under ASan and UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-sanitize
# Tests gain nothing from Mesa's shader cache, whose writer thread may outlive the test.
export MESA_SHADER_CACHE_DISABLE=true
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ "$dir" = build-sanitize ]; then
  # Tests that open a GL context end with threads of the software GL driver still being
  # torn down, and the leak checker's stop-the-world crashes on them at exit. They run
  # with every address and undefined-behaviour check, but without the leak check at exit;
  # every other test keeps it.
  gl_tests='^(RenderGl|RenderWindow|CanvasRender|CarromBinary|InGameViewRender)\.'
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" -E "$gl_tests"
  ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" -R "$gl_tests"
else
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
fi
