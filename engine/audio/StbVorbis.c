// The one translation unit that compiles the stb_vorbis decoder (header from libstb-dev).
#include <stb/stb_vorbis.h>
