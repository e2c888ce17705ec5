# The browser build (emcmake): the libraries come from the cache scripts/web.sh fills, under the
# same target names the desktop build gets from find_package, so the layers need no changes.
set(SPINRACE_WEB_PREFIX "" CACHE PATH "Web libraries built by scripts/web.sh")
if(NOT EXISTS "${SPINRACE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SPINRACE_WEB_PREFIX must point at the libraries scripts/web.sh builds")
endif()
set(web_inc "${SPINRACE_WEB_PREFIX}/include")
set(web_lib "${SPINRACE_WEB_PREFIX}/lib")

function(spinrace_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  if(arg_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  endif()
  if(arg_LIBS)
    target_link_libraries(${name} INTERFACE ${arg_LIBS})
  endif()
  if(arg_DEFINES)
    target_compile_definitions(${name} INTERFACE ${arg_DEFINES})
  endif()
endfunction()

# Shims for what this toolchain's standard library and GL headers spell differently.
include_directories(SYSTEM "${CMAKE_CURRENT_SOURCE_DIR}/web/compat")
add_compile_definitions(SPINRACE_GLES)
# No debug menu in the browser: nobody opens it on a phone, and it is download weight.
add_compile_definitions(SPINRACE_NO_DEBUG_MENU)
# The JSON reader throws on bad files; without exceptions a bad file would abort the page.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# A phone downloads every byte: the game's code is built for size (after the build type's -O3,
# so this one wins). The frame stays well inside its budget.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto -sMALLOC=emmalloc)

spinrace_web_target(SDL2::SDL2 INCLUDES "${web_inc}" "${web_inc}/SDL2"
  LIBS "${web_lib}/libSDL2.a")
spinrace_web_target(PkgConfig::SDL2_MIXER INCLUDES "${web_inc}/SDL2"
  LIBS "${web_lib}/libSDL2_mixer.a")
spinrace_web_target(PkgConfig::EPOXY)
spinrace_web_target(Freetype::Freetype INCLUDES "${web_inc}/freetype2"
  LIBS "${web_lib}/libfreetype.a")
spinrace_web_target(Fontconfig::Fontconfig)
spinrace_web_target(glm::glm INCLUDES "${web_inc}")
spinrace_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
spinrace_web_target(fmt::fmt INCLUDES "${web_inc}" DEFINES FMT_HEADER_ONLY)
spinrace_web_target(spdlog::spdlog INCLUDES "${web_inc}" DEFINES SPDLOG_FMT_EXTERNAL
  LIBS fmt::fmt)
spinrace_web_target(CLI11::CLI11)
set(BULLET_INCLUDE_DIRS "${web_inc}/bullet")
set(BULLET_LIBRARIES "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a"
  "${web_lib}/libLinearMath.a")

# The page's program: .js + .wasm + a preloaded .data with the assets and the fonts.
set(SPINRACE_WEB_FONTS "" CACHE PATH "Subset fonts to ship (scripts/web.sh makes them)")
function(spinrace_web_program target)
  add_executable(${target} src/app/WebMain.cpp)
  target_link_libraries(${target} PRIVATE spinrace_game)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576 -lidbfs.js
    # The renderer uses WebGL 2's core alone: switching on every extension the browser offers
    # cost a slow phone's start a tenth of a second.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # SDL's surface conversion and the blitters behind it: engine/platform/WebPlatform.cpp
    -Wl,--wrap=SDL_ConvertSurface
    "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]"
    "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${SPINRACE_WEB_FONTS}@/fonts")
endfunction()
