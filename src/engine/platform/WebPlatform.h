#pragma once
// What the browser build needs from the page: persistent storage for the data folder (IndexedDB
// under the emscripten file system), the page's visibility, and the settings made before the
// window opens. Every function is a no-op outside the browser build.
#include <string>

namespace engine::web {

// Touches reach the game as fingers only; SDL's copies of them as mouse events would press twice.
void PrepareInput();

// Mounts `path` on the browser's persistent storage and loads what an earlier visit saved.
// StorageReady() turns true when it has (or failed, logged; the game then runs without saving).
void MountPersistentFolder(const std::string& path);
bool StorageReady();
// Copies the folder out to persistent storage: at once, or once the copy in flight has finished.
void SyncPersistentFolder();
// True when everything written so far has reached persistent storage. A copy that failed (the
// site's data cleared under the game) is logged and tried again every 2 s until it succeeds.
bool SyncIdle();

// True once the player has tapped, clicked or pressed a key on the page: before that a browser
// holds sound back. Always true outside the browser build.
bool HadUserGesture();

// False while the page is hidden (another tab, the phone locked).
bool PageVisible();

}  // namespace engine::web
