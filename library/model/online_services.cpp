#include "library/model/online_services.h"

TLyrics* gLyricsStore = nullptr;
TLastFM* gLastFMSimilar = nullptr;
