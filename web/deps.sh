#!/usr/bin/env bash
# Builds the libraries the web build links (Bullet, SDL2, FreeType, SDL2_ttf)
# from Debian's source packages of the versions the desktop build uses, once,
# with Emscripten. The result is cached outside the clone, so a second build on
# the same machine reuses it:
#
#   ${XDG_CACHE_HOME:-~/.cache}/velmora-web/prefix-<key>/{include,lib}
#
# The key names the versions and the compiler flags: a change of either builds
# into a prefix of its own, so that clones of another version on the same
# machine keep theirs.
#
# The sources come through a sources list of our own (one deb-src entry), with
# its own package lists, so the machine's apt configuration is left alone.
# Usage: web/deps.sh            (prints the prefix on its last line)
set -euo pipefail

CACHE=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}
RELEASE=bookworm
MIRROR=http://deb.debian.org/debian
# Debian source versions: the same as the desktop build's packages.
SDL2_VERSION=2.26.5+dfsg
TTF_VERSION=2.20.1+dfsg
FREETYPE_VERSION=2.12.1+dfsg
BULLET_VERSION=3.24+dfsg
# Optimised as the game is, with WebAssembly's vector instructions (Bullet's
# solver and the pixel work of SDL and FreeType vectorise).
FLAGS="-O3 -msimd128"
# Everything that changes the output; a different key rebuilds.
KEY="deps-2 sdl2=$SDL2_VERSION ttf=$TTF_VERSION freetype=$FREETYPE_VERSION bullet=$BULLET_VERSION flags=$FLAGS"
PREFIX=$CACHE/prefix-$(printf '%s' "$KEY" | sha1sum | cut -c1-10)
WORK=$PREFIX.work

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ -f "$PREFIX/.stamp" ] && [ "$(cat "$PREFIX/.stamp")" = "$KEY" ]; then
  echo "$PREFIX"
  exit 0
fi

log() { echo "web deps: $*" >&2; }
mkdir -p "$CACHE/src" "$CACHE/apt/lists/partial" "$WORK"
rm -rf "$PREFIX" && mkdir -p "$PREFIX/include" "$PREFIX/lib"

# Fetch the source packages (only the original tarballs are used).
echo "deb-src $MIRROR $RELEASE main" > "$CACHE/apt/sources.list"
APT=(-o "Dir::Etc::sourcelist=$CACHE/apt/sources.list" -o Dir::Etc::sourceparts=-
     -o "Dir::State::Lists=$CACHE/apt/lists" -o "Dir::Cache=$CACHE/apt/cache")
need=()
for p in "libsdl2 $SDL2_VERSION" "libsdl2-ttf $TTF_VERSION" "freetype $FREETYPE_VERSION" "bullet $BULLET_VERSION"; do
  set -- $p
  [ -f "$CACHE/src/${1}_$2.orig.tar.gz" ] || [ -f "$CACHE/src/${1}_$2.orig.tar.xz" ] || need+=("$1")
done
if [ ${#need[@]} -gt 0 ]; then
  log "fetching ${need[*]}"
  apt-get "${APT[@]}" update -qq >&2
  (cd "$CACHE/src" && apt-get "${APT[@]}" source --download-only "${need[@]}" >&2)
fi
unpack() { # package, version, upstream directory
  local tarball
  tarball=$(ls "$CACHE/src/${1}_$2.orig.tar."* 2>/dev/null | grep -v '\.asc$' | head -1)
  [ -n "$tarball" ] || { log "Debian no longer has $1 $2; update the versions in $0"; exit 1; }
  rm -rf "$WORK/$3"
  tar -xf "$tarball" -C "$WORK"
  echo "$WORK/$3"
}

log "Bullet"
src=$(unpack bullet "$BULLET_VERSION" bullet3-3.24)
mkdir -p "$WORK/bullet-obj"
for unit in btBulletCollisionAll btBulletDynamicsAll btLinearMathAll; do
  em++ $FLAGS -std=c++17 -w -I"$src/src" -c "$src/src/$unit.cpp" -o "$WORK/bullet-obj/$unit.o" &
done
wait
emar rcs "$PREFIX/lib/libbullet.a" "$WORK/bullet-obj/"*.o
mkdir -p "$PREFIX/include/bullet"
(cd "$src/src" && find . -name '*.h' -print0 | tar --null -cf - -T -) | tar -xf - -C "$PREFIX/include/bullet"

log "SDL2 (its configure step takes a few minutes)"
src=$(unpack libsdl2 "$SDL2_VERSION" SDL2-2.26.5)
emcmake cmake -S "$src" -B "$WORK/sdl2-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$FLAGS" \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build "$WORK/sdl2-build" -j "$jobs" >/dev/null
cmake --install "$WORK/sdl2-build" >/dev/null

log "FreeType"
src=$(unpack freetype "$FREETYPE_VERSION" freetype-2.12.1)
emcmake cmake -S "$src" -B "$WORK/freetype-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$FLAGS" \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=TRUE \
  -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE \
  -DFT_DISABLE_BROTLI=TRUE >/dev/null
cmake --build "$WORK/freetype-build" -j "$jobs" >/dev/null
cmake --install "$WORK/freetype-build" >/dev/null

log "SDL2_ttf"
src=$(unpack libsdl2-ttf "$TTF_VERSION" SDL2_ttf-2.20.1)
emcc $FLAGS -w -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" -c "$src/SDL_ttf.c" \
  -o "$WORK/SDL_ttf.o"
emar rcs "$PREFIX/lib/libSDL2_ttf.a" "$WORK/SDL_ttf.o"
cp "$src/SDL_ttf.h" "$PREFIX/include/SDL2/"

rm -rf "$WORK"
echo "$KEY" > "$PREFIX/.stamp"
log "built into $PREFIX"
echo "$PREFIX"
