# OpenAL in the browser: emscripten's built-in implementation over Web Audio.
set(OPENAL_INCLUDE_DIR "${EMSCRIPTEN_SYSROOT}/include/AL")
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_FOUND TRUE)
set(OpenAL_FOUND TRUE)
