#include "audio/playback_manager.h"

TPlaybackManager* gPlaybackManager = nullptr;
