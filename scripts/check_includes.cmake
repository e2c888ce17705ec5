# Fails when a file in src/ includes against the layer order.
#   cmake -DSOURCE_DIR=<repository> -DLAYERS=framework,settings,... -P scripts/check_includes.cmake
# LAYERS lists the game's folders lowest first (the table in CMakeLists.txt). The engine is below
# them all and includes none of them; a game folder includes the engine, itself and the folders
# before it. Only the engine includes SDL, GL, Bullet, FreeType or SDL_mixer.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DLAYERS=a,b,c -P check_includes.cmake")
endif()
string(REPLACE "," ";" LAYERS "${LAYERS}")
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(ranks engine ${LAYERS})
# Headers of the platform libraries, by the way the engine names them.
set(platform_regex
  "^<(SDL2?/|SDL[_.]|epoxy/|GL/|EGL/|bt[A-Z]|Bullet|LinearMath/|ft2build|freetype/|fontconfig/)")

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+" layer "${file}")
  list(FIND ranks ${layer} own)
  if(own EQUAL -1)
    list(APPEND faults "src/${file}: folder '${layer}' is not in SPINRACE_GAME_LAYERS (CMakeLists.txt)")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/")
      set(target ${CMAKE_MATCH_1})
      list(FIND ranks ${target} theirs)
      if(theirs GREATER own)
        list(APPEND faults "src/${file}: '${layer}' may not include '${target}' (${line})")
      endif()
    elseif(NOT layer STREQUAL "engine" AND line MATCHES "#[ \t]*include[ \t]*(<[^>]+>)")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "${platform_regex}")
        list(APPEND faults "src/${file}: only the engine includes ${header}")
      endif()
    elseif(NOT layer STREQUAL "engine" AND line MATCHES "#[ \t]*include[ \t]*[A-Z_]+")
      # A macro include (FT_FREETYPE_H) is a platform header too.
      list(APPEND faults "src/${file}: only the engine includes through a macro (${line})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${count} include(s) against the layer order:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "includes follow the layer order in ${count} files")
