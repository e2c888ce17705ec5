#pragma once
// The sound mixer library (SDL_mixer) is loaded when first needed, not with the program: it and
// the codec libraries it pulls in are a large share of the loader's work before the first frame,
// and a run without sound never needs them. A window run starts the load on a thread early; the
// device backend waits for it. In the browser the mixer is linked in and this does nothing.
namespace engine {

void StartLoadingMixerLibrary();

}  // namespace engine
