// The browser's OpenAL has no extensions header. The audio device asks for the loopback device
// of the silent output by name and finds none in the browser, where sound always has an output;
// these declarations only let that code compile.
#pragma once

#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_SHORT_SOFT 0x1402
#define ALC_MONO_SOFT 0x1500
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
