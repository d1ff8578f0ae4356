#!/usr/bin/env bash
# Builds the libraries the web build links, as static WebAssembly libraries, from Debian's
# own source packages, into a cache outside the repository. A second run finds the cache
# and does nothing. Prints the prefix (include/ and lib/) on its last line.
#
# Emscripten's ports are never used: they download at build time. The sources come
# through apt with a private source list that mirrors the machine's own Debian entries as
# deb-src lines, so the machine's apt configuration is left untouched.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${CARROM_WEB_JOBS:-$(nproc)}"

# The cache key changes with this script and with the compiler, so a change to either
# rebuilds instead of linking stale libraries.
key="$( (cat "$0"; emcc --version | head -1) | sha256sum | cut -c1-12)"
cache="${CARROM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carrom-web}"
prefix="$cache/deps-$key"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
# Work left by an earlier run that stopped half-way is of no use to this one.
rm -rf "$cache"/work-* "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/apt/cache" "$work/src" \
  "$prefix/include" "$prefix/lib"

# deb-src twins of the machine's Debian entries, in both of apt's source formats.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  grep -q 'debian' "$f" || continue
  sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/' \
    >"$work/apt/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^deb +(\[[^]]*\] +)?[^ ]*debian' "$f" | sed 's/^deb /deb-src /' \
    >>"$work/apt/parts/machine.list" || true
done
if [ -z "$(cat "$work/apt/parts/"* 2>/dev/null)" ]; then
  echo "deps: no Debian entries in /etc/apt to mirror as deb-src" >&2
  exit 1
fi
: >"$work/apt/none.list"
apt_options=(
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::Etc::SourceList=$work/apt/none.list"
  -o "Dir::Cache=$work/apt/cache"
)
apt-get -qq "${apt_options[@]}" update
(cd "$work/src" && apt-get -qq "${apt_options[@]}" source \
  libsdl2 libsdl2-ttf libsdl2-mixer freetype bullet sqlite3 >"$work/source.log" 2>&1) || {
  cat "$work/source.log" >&2
  exit 1
}
src() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

export CFLAGS="-O2" CXXFLAGS="-O2"
cmake_web() {
  local source="$1" build="$2"
  shift 2
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || {
    tail -40 "$build.log" >&2
    exit 1
  }
}

# SDL2: video through WebGL, audio through Web Audio, no threads.
cmake_web "$(src libsdl2)" "$work/b-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
ninja -C "$work/b-sdl2" -j"$jobs" install >/dev/null

# FreeType with none of its optional codecs: the game only rasterises TrueType outlines.
cmake_web "$(src freetype)" "$work/b-freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
ninja -C "$work/b-freetype" -j"$jobs" install >/dev/null

# SDL2_ttf and SDL2_mixer are small enough to compile directly; the mixer gets no music
# codecs, as the game synthesises its sounds and hands them over as PCM.
ttf="$(src libsdl2-ttf)"
emcc -O2 -c "$ttf/SDL_ttf.c" -o "$work/SDL_ttf.o" -I"$prefix/include/SDL2" \
  -I"$prefix/include/freetype2"
emar rcs "$prefix/lib/libSDL2_ttf.a" "$work/SDL_ttf.o"
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"
mixer="$(src libsdl2-mixer)"
mixer_objects=()
for c in "$mixer"/src/*.c "$mixer"/src/codecs/load_aiff.c "$mixer"/src/codecs/load_voc.c \
  "$mixer"/src/codecs/music_wav.c "$mixer"/src/codecs/mp3utils.c; do
  o="$work/mixer-$(basename "$c" .c).o"
  emcc -O2 -c "$c" -o "$o" -DMUSIC_WAV -I"$prefix/include/SDL2" -I"$mixer/include" \
    -I"$mixer/src" -I"$mixer/src/codecs"
  mixer_objects+=("$o")
done
emar rcs "$prefix/lib/libSDL2_mixer.a" "${mixer_objects[@]}"
cp "$mixer/include/SDL_mixer.h" "$prefix/include/SDL2/"

# Bullet: only the three libraries the game links, in single precision as on the desktop.
cmake_web "$(src bullet)" "$work/b-bullet" -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF
ninja -C "$work/b-bullet" -j"$jobs" LinearMath BulletCollision BulletDynamics >/dev/null
find "$work/b-bullet/src" -name 'lib*.a' \
  \( -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' \) \
  -exec cp {} "$prefix/lib/" \;
(cd "$(src bullet)/src" && find . -name '*.h' -exec install -D -m644 {} "$prefix/include/bullet/{}" \;)

# SQLite: Debian ships the full source tree, so the single-file amalgamation is generated
# with the host compiler first, then compiled for the web without threads or extensions.
sqlite="$(src sqlite3)"
mkdir -p "$work/b-sqlite"
(cd "$work/b-sqlite" && "$sqlite/configure" --disable-tcl >/dev/null 2>&1 &&
  make -j"$jobs" sqlite3.c >"$work/b-sqlite.log" 2>&1) || {
  tail -40 "$work/b-sqlite.log" >&2
  exit 1
}
emcc -O2 -c "$work/b-sqlite/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_THREADSAFE=0 \
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/b-sqlite/sqlite3.h" "$sqlite/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$work/b-sqlite/sqlite3.h" "$prefix/include/"

# Header-only libraries come from the machine's own Debian packages, copied so that the
# web compiler never searches the host's /usr/include.
cp -r /usr/include/glm /usr/include/CLI "$prefix/include/"
mkdir -p "$prefix/include/stb" && cp /usr/include/stb/stb_image_write.h "$prefix/include/stb/"

rm -rf "$work"
touch "$prefix/done"
echo "$prefix"
