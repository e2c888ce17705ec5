#!/usr/bin/env bash
# Start-up beside a bare window: a program that only opens an SDL window with an OpenGL 3.3
# context, clears, swaps once and exits, run in turns with the game's first frame, so that both
# see the same machine load. Prints each pair's first-frame time (from process start, the loader
# included) and peak resident memory, then the medians.
#   scripts/startup-pair.sh [BUILD_DIR] [PAIRS] [FRAMES]
# FRAMES (default 1) frames of the game per run; 60 shows the memory of a started window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
pairs=${2:-5}
frames=${3:-1}
game="$build/spinrace"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 1; }
work=build/startup-pair
mkdir -p "$work"
bare="$work/bare-window"
if [ ! -x "$bare" ] || [ "$0" -nt "$bare" ]; then
  cat >"$work/bare-window.cpp" <<'EOF'
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

// Same clock as the game's "first frame after N ms": from the process's start.
static double SinceStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  std::getline(in, stat);
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (now.tv_sec + now.tv_nsec * 1e-9 - std::strtod(field.c_str(), nullptr) /
                                                   sysconf(_SC_CLK_TCK)) * 1000.0;
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        540, 960, SDL_WINDOW_OPENGL);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  std::printf("first frame after %.0f ms\n", SinceStart());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
EOF
  # shellcheck disable=SC2046
  c++ -O2 -o "$bare" "$work/bare-window.cpp" $(pkg-config --cflags --libs sdl2 epoxy)
fi

export SDL_VIDEODRIVER=offscreen
data="$work/data"
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
: >"$work/bare.ms"; : >"$work/game.ms"; : >"$work/bare.kb"; : >"$work/game.kb"
for ((i = 1; i <= pairs; i++)); do
  /usr/bin/time -f '%M' -o "$work/bare.rss" "$bare" >"$work/bare.out"
  /usr/bin/time -f '%M' -o "$work/game.rss" "$game" --no-debug-menu --frames "$frames" \
    --data-dir "$data" >"$work/game.out" 2>&1
  b=$(grep -oE 'first frame after [0-9]+' "$work/bare.out" | grep -oE '[0-9]+$')
  g=$(grep -oE 'first frame after [0-9]+' "$work/game.out" | grep -oE '[0-9]+$')
  echo "$b" >>"$work/bare.ms"; echo "$g" >>"$work/game.ms"
  tail -n 1 "$work/bare.rss" >>"$work/bare.kb"; tail -n 1 "$work/game.rss" >>"$work/game.kb"
  echo "pair $i: bare $b ms, $(tail -n 1 "$work/bare.rss") KB; game $g ms," \
    "$(tail -n 1 "$work/game.rss") KB"
done
bm=$(median <"$work/bare.ms"); gm=$(median <"$work/game.ms")
bk=$(median <"$work/bare.kb"); gk=$(median <"$work/game.kb")
awk -v bm="$bm" -v gm="$gm" -v bk="$bk" -v gk="$gk" 'BEGIN {
  printf "median: bare %d ms, game %d ms (%.2fx); peak memory bare %.0f MB, game %.0f MB (%.2fx)\n",
    bm, gm, gm / bm, bk / 1024, gk / 1024, gk / bk }'
