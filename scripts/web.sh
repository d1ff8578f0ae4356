#!/usr/bin/env bash
# Builds the game as a web page into build-web/ (index.html, index.js, index.wasm and
# index.data with the fonts), after building the libraries it links once into a cache
# (scripts/web/deps.sh).
#   --serve [PORT]  then serves build-web/ on http://127.0.0.1:PORT/ (default 8080)
#   --test          builds the test page into build-web-test/ and plays it in headless
#                   Chromium (tests/web/browser_test.py)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-build}"
case "$mode" in
  build | --serve | --test) ;;
  *)
    echo "usage: scripts/web.sh [--serve [PORT] | --test]" >&2
    exit 2
    ;;
esac

bash scripts/setup.sh --web
# Debian's emscripten runs its JavaScript tools with the machine's node, which need not
# be Debian's own and then does not look in Debian's folder of node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
prefix="$(bash scripts/web/deps.sh | tail -1)"

dir=build-web
test_build=OFF
if [ "$mode" = --test ]; then
  dir=build-web-test
  test_build=ON
fi
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARROM_TESTS=OFF \
  -DCARROM_BENCH=OFF -DCARROM_WEB_PREFIX="$prefix" -DCARROM_WEB_TEST="$test_build" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"

case "$mode" in
  --serve)
    port="${2:-8080}"
    echo "Serving $dir on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
    ;;
  --test)
    exec python3 tests/web/browser_test.py "$dir" --screenshot "$dir/match.png"
    ;;
esac
echo "Built $dir/index.html; scripts/web.sh --serve serves it."
