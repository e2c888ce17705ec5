// Functions SDL's audio reaches for by name at run time; listed as dependencies so that the
// linker keeps them (SDL resumes its sound on the first gesture with the first one).
mergeInto(LibraryManager.library, {
  spinrace_keep_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  spinrace_keep_audio_helpers: function() {},
});
