/*
 * Defines both service pointers, null until something outside the model sets them.
 */
#include "library/model/online_services.h"

TLyricsLink* gLyricsLink = nullptr;
TLastFM* gLastFMSimilar = nullptr;
