#!/usr/bin/env bash
# The reliability suite: fuzzed scripts, bad command lines, damaged stores, SIGKILL, a
# monkey and whole matches, in parallel for about --seconds (default 60).
#   bash scripts/stress.sh [--seconds N] [--only fuzz,cli,store,monkey,soak,kill]
#                          [--binary PATH] [--seed N] [--jobs N] [--until MODE=COUNT,...]
#                          [--sanitize]
# Without --binary it builds the game first (with --sanitize: the sanitizer build) and
# uses carrom_stress from the same build; with --binary, carrom_stress is taken from next
# to it, else from the build folder. Failing cases are saved under stress-failures/.
set -euo pipefail
cd "$(dirname "$0")/.."

args=()
binary=""
dir=build
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --binary=*) binary="${1#--binary=}"; shift ;;
    --sanitize) dir=build-sanitize; shift ;;
    *) args+=("$1"); shift ;;
  esac
done

if [ -z "$binary" ]; then
  if [ "$dir" = build-sanitize ]; then bash scripts/build.sh --sanitize; else bash scripts/build.sh; fi
  binary="$dir/carrom"
fi
tool="$(dirname "$binary")/carrom_stress"
[ -x "$tool" ] || tool="$dir/carrom_stress"
if [ ! -x "$tool" ]; then
  echo "stress: no carrom_stress next to $binary or in $dir/ (build it first)" >&2
  exit 2
fi

if [ "$dir" = build-sanitize ]; then
  # The sanitizers reserve more address space than any limit would allow; ASan bounds the
  # resident size instead.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:hard_rss_limit_mb=4096}"
  args+=(--memory-limit 0)
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
export MESA_SHADER_CACHE_DISABLE=true
exec python3 scripts/stress.py --binary "$binary" --tool "$tool" "${args[@]}"
