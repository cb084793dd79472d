/*
 * Passes the address of each array, not a copy, so the arrays read elsewhere are the ones
 * replaced.
 */
#include "online/services/online_texts.h"

#include "foundation/process/startup_texts.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/lastfm_strings.h"

void RegisterOnlineStringArrays()
{
    RegisterGlobalStringArray(QStringLiteral("gLyricsStrings"), &gLyricsStrings);
    RegisterGlobalStringArray(QStringLiteral("gLastFMStrings"), &gLastFMStrings);
}
