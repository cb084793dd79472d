/*
 * Routes picture lookups through a global hook, so callers need no direct link to the cover art
 * manager.
 */
#include "library/model/cover_services.h"

std::function<QString(TModelItem* item, int kind)> gFirstPictureFileHook;

QString GetFirstPictureFile(TModelItem* item, int kind)
{
    return gFirstPictureFileHook ? gFirstPictureFileHook(item, kind) : QString();
}
