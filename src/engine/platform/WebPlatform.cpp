#include "engine/platform/WebPlatform.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"

namespace {
bool g_storageReady = false;
bool g_syncing = false;
bool g_syncAgain = false;
bool g_syncFailing = false;
bool g_retryScheduled = false;

void RetrySync(void*) {
  g_retryScheduled = false;
  engine::web::SyncPersistentFolder();
}
}  // namespace

extern "C" {
void spinrace_keep_audio_helpers();  // web/library.js

// Linked in place of SDL's own (cmake/Web.cmake): the game makes no cursor, icon or saved frame
// from pixels in the browser, and the conversion alone brings in every blitter SDL has, a tenth
// of the code a phone downloads.
SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface*, const SDL_PixelFormat*, Uint32) {
  SDL_SetError("no pixel format conversion in the browser build");
  return nullptr;
}

EMSCRIPTEN_KEEPALIVE void spinrace_storage_loaded(int failed) {
  if (failed)
    engine::log::Error("Storage: the saved data could not be loaded; progress is not kept");
  g_storageReady = true;
}
EMSCRIPTEN_KEEPALIVE void spinrace_storage_synced(int failed) {
  g_syncing = false;
  if (failed) {
    // The site's data cleared under the running game closes the database: open it afresh and
    // write everything again a little later, until the browser lets us.
    if (!g_syncFailing)
      engine::log::Warning(
          "Storage: the data folder could not be written to the browser's storage; trying again "
          "every 2 s");
    g_syncFailing = true;
    EM_ASM({
      for (var name in IDBFS.dbs) delete IDBFS.dbs[name];
    });
    g_syncAgain = false;
    if (!g_retryScheduled) {
      g_retryScheduled = true;
      emscripten_async_call(RetrySync, nullptr, 2000);
    }
    return;
  }
  if (g_syncFailing) {
    g_syncFailing = false;
    engine::log::Info("Storage: the data folder is written to the browser's storage again");
  }
  if (g_syncAgain) {
    g_syncAgain = false;
    engine::web::SyncPersistentFolder();
  }
}
}

namespace engine::web {

void PrepareInput() {
  spinrace_keep_audio_helpers();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The canvas alone takes keys; the page's own shortcuts keep working.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

void MountPersistentFolder(const std::string& path) {
  // clang-format off
  EM_ASM({
    var dir = UTF8ToString($0);
    try { FS.mkdir(dir); } catch (e) {}
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      _spinrace_storage_loaded(1);
      return;
    }
    FS.syncfs(true, function(err) { _spinrace_storage_loaded(err ? 1 : 0); });
  }, path.c_str());
  // clang-format on
}

bool StorageReady() {
  return g_storageReady;
}

void SyncPersistentFolder() {
  // Until the load ends the folder may lack the saved files, and copying it out would delete them
  // from the browser's storage.
  if (!g_storageReady) return;
  if (g_syncing) {
    g_syncAgain = true;
    return;
  }
  g_syncing = true;
  EM_ASM({
    FS.syncfs(
        false, function(err) { _spinrace_storage_synced(err ? 1 : 0); });
  });
}

bool SyncIdle() {
  return !g_syncing && !g_syncAgain && !g_syncFailing;
}

bool HadUserGesture() {
  static bool seen = false;
  // The page marks its first tap, click or key (web/index.html).
  if (!seen) seen = EM_ASM_INT({ return window.spinraceGestured ? 1 : 0; }) != 0;
  return seen;
}

bool PageVisible() {
  EmscriptenVisibilityChangeEvent status;
  // If the browser cannot tell, the page counts as visible.
  if (emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return true;
  return !status.hidden;
}

}  // namespace engine::web

#else

namespace engine::web {
void PrepareInput() {}
void MountPersistentFolder(const std::string&) {}
bool StorageReady() {
  return true;
}
void SyncPersistentFolder() {}
bool SyncIdle() {
  return true;
}
bool HadUserGesture() {
  return true;
}
bool PageVisible() {
  return true;
}
}  // namespace engine::web

#endif
