#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL2) into build/web.
#   scripts/web.sh          installs the toolchain when missing, builds the libraries once per
#                           machine (a cache outside the checkout), then builds the game
#   scripts/web.sh --serve  builds, then serves build/web on http://127.0.0.1:8080/
#   scripts/web.sh --test   builds, then runs the browser tests (headless chromium, then chromium,
#                           Firefox ESR and WebKitGTK in turn on a virtual screen)
# SPINRACE_WEB_CACHE moves the library cache; PORT moves the server.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
MODE=build
case "${1:-}" in
  --serve) MODE=serve ;;
  --test) MODE=test ;;
  "") ;;
  *)
    echo "usage: scripts/web.sh [--serve|--test]" >&2
    exit 2
    ;;
esac

# emcc runs on node and python: Debian's modules, Debian's python, whatever comes first on PATH.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

PACKAGES=(emscripten dpkg-dev cmake ninja-build python3 fonttools libfast-float-dev
  nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev libstb-dev
  fonts-dejavu-core fonts-noto-cjk g++ pkg-config libfreetype-dev libfontconfig-dev libsdl2-dev
  libsdl2-mixer-dev libbullet-dev libepoxy-dev libcli11-dev)
if [ "$MODE" = test ]; then
  PACKAGES+=(chromium)
  # Another node's own npm will do; Debian's would clash with that node.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # 77: the toolchain cannot be had here; the test command skips the web build then.
  if ! { $SUDO apt-get update -qq &&
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"; }; then
    echo "web.sh: cannot install ${missing[*]}; no web build on this machine" >&2
    exit 77
  fi
fi

# The other engines, one package at a time: the engine test skips what cannot be had, saying so.
if [ "$MODE" = test ]; then
  engines=()
  for p in firefox-esr webkit2gtk-driver xvfb xauth; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || engines+=("$p")
  done
  if [ ${#engines[@]} -gt 0 ]; then
    echo "Installing the other browser engines: ${engines[*]}"
    $SUDO apt-get update -qq || true
    for p in "${engines[@]}"; do
      $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$p" ||
        echo "web.sh: cannot install $p; the engine test skips what needs it" >&2
    done
  fi
fi

# The libraries, built once per machine. The key changes when their recipe below does.
RECIPE=5
CACHE=${SPINRACE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spinrace-web}
PREFIX=$CACHE/prefix-$RECIPE
# Each recipe builds in its own folders: another checkout may still be using an older one.
LIBBUILD=$CACHE/build-$RECIPE
JOBS=$(( $(nproc) > 6 ? 6 : $(nproc) ))

add_deb_src() {
  # Source entries mirror the binary ones this machine already uses.
  grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && return
  local list=/etc/apt/sources.list.d/spinrace-deb-src.sources
  echo "Adding source package entries: $list"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$list" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/spinrace-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

fetch_source() { # PACKAGE -> prints the unpacked folder
  local pkg=$1
  mkdir -p "$CACHE/src"
  (cd "$CACHE/src" && ls -d "$pkg"-*/ >/dev/null 2>&1 || apt-get source -qq "$pkg" >&2)
  local dir
  dir=$(cd "$CACHE/src" && ls -d "$pkg"-*/ | head -1) || true
  if [ -z "$dir" ]; then
    echo "web.sh: no source of $pkg" >&2
    exit 1
  fi
  echo "$CACHE/src/${dir%/}"
}

build_libraries() {
  add_deb_src
  mkdir -p "$PREFIX/include" "$PREFIX/lib"
  local src
  # SDL2: its configure takes minutes, which is why all of this is cached.
  src=$(fetch_source libsdl2)
  [ -n "$src" ] || exit 1
  emcmake cmake -S "$src" -B "$LIBBUILD/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
    >/dev/null
  cmake --build "$LIBBUILD/sdl2" -j "$JOBS" >/dev/null
  cmake --install "$LIBBUILD/sdl2" >/dev/null

  # SDL_mixer: only the mixer itself; the game makes its sounds and needs no decoders.
  src=$(fetch_source libsdl2-mixer)
  mkdir -p "$LIBBUILD/mixer"
  local objs=()
  for f in "$src"/src/*.c; do
    local o="$LIBBUILD/mixer/$(basename "${f%.c}").o"
    emcc -O2 -c "$f" -o "$o" -I"$src/include" -I"$src/src" -I"$src/src/codecs" \
      -I"$PREFIX/include/SDL2"
    objs+=("$o")
  done
  rm -f "$PREFIX/lib/libSDL2_mixer.a"
  emar rcs "$PREFIX/lib/libSDL2_mixer.a" "${objs[@]}"
  cp "$src/include/SDL_mixer.h" "$PREFIX/include/SDL2/"

  # Bullet: single precision, only the three libraries the game links.
  src=$(fetch_source bullet)
  emcmake cmake -S "$src" -B "$LIBBUILD/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$LIBBUILD/bullet" -j "$JOBS" --target LinearMath BulletCollision \
    BulletDynamics >/dev/null
  find "$LIBBUILD/bullet" -name 'libLinearMath.a' -o -name 'libBulletCollision.a' \
    -o -name 'libBulletDynamics.a' | xargs -I{} cp {} "$PREFIX/lib/"
  mkdir -p "$PREFIX/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)

  # FreeType: no compressed or PNG glyphs in the fonts shipped, and no TrueType hinting program
  # runs (the shipped faces have their hints taken out and the game draws unhinted).
  src=$(fetch_source freetype)
  emcmake cmake -S "$src" -B "$LIBBUILD/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
  # The options header its configure wrote, built and installed from there.
  local options=$LIBBUILD/freetype/include/freetype/config/ftoption.h
  sed -i 's|^#define TT_CONFIG_OPTION_BYTECODE_INTERPRETER$|/* no bytecode interpreter */|' "$options"
  grep -q 'no bytecode interpreter' "$options"
  cmake --build "$LIBBUILD/freetype" -j "$JOBS" >/dev/null
  cmake --install "$LIBBUILD/freetype" >/dev/null

  # Header-only libraries come from the system; only their own folders, not /usr/include.
  for h in glm nlohmann spdlog fmt fast_float stb; do
    [ -e "/usr/include/$h" ] && ln -sfn "/usr/include/$h" "$PREFIX/include/$h"
  done
  touch "$PREFIX/.done"
}

if [ ! -f "$PREFIX/.done" ]; then
  echo "Building the web libraries into $PREFIX (once per machine; a few minutes)"
  build_libraries
fi

# Fonts: no font registry in a browser. DejaVu and the Japanese face, cut down to the characters
# the game's texts use (the whole Japanese face is 19.5 MB).
OUT=$ROOT/build/web
FONTS=$OUT/fonts
mkdir -p "$FONTS"
CHARS=$OUT/font-chars.txt
{
  printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~'
  grep -rhoIP '[^\x00-\x7F]' src assets | sort -u | tr -d '\n'
} >"$CHARS.new"
# The Japanese face's outlines become TrueType ones, so the page's FreeType needs no CFF driver.
rm -f "$FONTS/NotoSansJP.otf"
if ! cmp -s "$CHARS.new" "$CHARS" || [ ! -f "$FONTS/NotoSansJP.ttf" ]; then
  mv "$CHARS.new" "$CHARS"
  pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --text-file="$CHARS" \
    --output-file="$FONTS/DejaVuSans.ttf" --no-hinting --layout-features='' 2>/dev/null
  pyftsubset /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc --font-number=0 \
    --text-file="$CHARS" --output-file="$OUT/NotoSansJP-cff.otf" --no-hinting \
    --layout-features='' 2>/dev/null
  /usr/bin/python3 web/quadratic_outlines.py "$OUT/NotoSansJP-cff.otf" "$FONTS/NotoSansJP.ttf"
else
  rm -f "$CHARS.new"
fi
# The title's glyph fields and the digit sprites come drawn in the package, so the page does not
# draw them on its first visit (it has no threads to draw them ahead): made from the shipped faces
# by the native start-up bake, the engine's own code built for this machine. By default only
# English and the digits (about 22 KB of brotli, the digit sprites 17 KB); a Japanese page draws
# its kana and kanji as they first show. SPINRACE_WEB_GLYPHS=all bakes every language's and
# printable ASCII (about 98 KB), =0 neither file (the page draws them all itself).
# The digit sprites go in only with SPINRACE_WEB_DIGITS=1: on a 1.6 Mbit/s link their 17 KB take
# longer to arrive than the page takes to draw them, even at a quarter of a phone's speed.
GLYPH_SET=${SPINRACE_WEB_GLYPHS:-en}
case $GLYPH_SET in
  1 | all) GLYPH_TEXTS=all ;;
  0 | none) GLYPH_TEXTS="" ;;
  *) GLYPH_TEXTS=en ;;
esac
if [ -n "$GLYPH_TEXTS" ]; then
  # The desktop build's own tool when there is one (the test command has just built it): a
  # second native build of the game's libraries would cost a fresh 2-core machine minutes.
  if [ -f "$ROOT/build/dev/CMakeCache.txt" ]; then
    TOOLS=$ROOT/build/dev
  else
    TOOLS=$ROOT/build/web-tools
    TOOL_LAUNCHER=()
    command -v ccache >/dev/null && TOOL_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$TOOLS" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPINRACE_WERROR=ON \
      -DSPINRACE_BUILD_TESTS=OFF "${TOOL_LAUNCHER[@]}" >/dev/null
  fi
  cmake --build "$TOOLS" -j "$JOBS" --target spinrace-start-bake >"$TOOLS.log" ||
    { cat "$TOOLS.log" >&2; exit 1; }
  "$TOOLS/spinrace-start-bake" "$OUT/baked" assets --texts "$GLYPH_TEXTS" \
    --latin "$FONTS/DejaVuSans.ttf" --japanese "$FONTS/NotoSansJP.ttf"
  BAKED=(GlyphFields.cache)
  if [ "${SPINRACE_WEB_DIGITS:-0}" = 1 ]; then
    BAKED+=(DigitSprites.cache)
  else
    rm -f "$FONTS/DigitSprites.cache"
  fi
  # Copied only when changed: a new file in the fonts folder links the package again.
  for f in "${BAKED[@]}"; do
    cmp -s "$OUT/baked/$f" "$FONTS/$f" || cp "$OUT/baked/$f" "$FONTS/$f"
  done
else
  rm -f "$FONTS/GlyphFields.cache" "$FONTS/DigitSprites.cache"
fi
# The package is made when the game links: a changed fonts folder must link it again.
stamp=$(cd "$FONTS" && ls -l --time-style=+%s . | md5sum)
if [ "$stamp" != "$(cat "$OUT/.fonts-stamp" 2>/dev/null)" ]; then
  rm -f "$OUT/spinrace.js"
  echo "$stamp" >"$OUT/.fonts-stamp"
fi
# The game.
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPINRACE_BUILD_TESTS=OFF -DSPINRACE_WERROR=ON \
  -DSPINRACE_WEB_PREFIX="$PREFIX" -DSPINRACE_WEB_FONTS="$FONTS" "${LAUNCHER[@]}" >/dev/null
cmake --build "$OUT" -j "$JOBS"
# One more size pass until it stops paying (the linker's runs once): a few KB less to download.
# The same features as the linker's output, so it runs in the same browsers.
if [ "$OUT/spinrace.wasm" -nt "$OUT/.wasm-converged" ]; then
  wasm-opt -Oz --converge --mvp-features --enable-mutable-globals "$OUT/spinrace.wasm" \
    -o "$OUT/spinrace.wasm.tmp"
  mv "$OUT/spinrace.wasm.tmp" "$OUT/spinrace.wasm"
  touch "$OUT/.wasm-converged"
fi
cp web/manifest.webmanifest web/icon.png "$OUT/"
# The page learns the files' sizes (its progress bar) and the offline cache its version key.
sizes_json=$(printf '"%s": %s, ' \
  spinrace.js "$(stat -c %s "$OUT/spinrace.js")" \
  spinrace.wasm "$(stat -c %s "$OUT/spinrace.wasm")" \
  spinrace.data "$(stat -c %s "$OUT/spinrace.data")")
sed "s|^  var SIZES = {.*};$|  var SIZES = {${sizes_json%, }};|" web/index.html >"$OUT/index.html"
grep -q '"spinrace.wasm": [1-9]' "$OUT/index.html" || { echo "web.sh: sizes not in the page" >&2; exit 1; }
version=$(cat "$OUT"/spinrace.{js,wasm,data} "$OUT/index.html" web/sw.js web/manifest.webmanifest \
  web/icon.png | sha256sum | cut -c1-16)
sed "s|^const VERSION = 'dev';$|const VERSION = '$version';|" web/sw.js >"$OUT/sw.js"
# Served precompressed (web/serve.cjs; see the README for other servers).
echo "Web build in build/web (what a phone downloads):"
node web/compress.cjs "$OUT"/spinrace.{wasm,js,data} "$OUT/index.html" "$OUT/sw.js" \
  "$OUT/manifest.webmanifest"

case $MODE in
  serve)
    exec node web/serve.cjs "$OUT" "${PORT:-8080}"
    ;;
  test)
    exec bash web/test/run.sh
    ;;
esac
