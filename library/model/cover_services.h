#pragma once

#include <QString>

#include <functional>

class TModelItem;

// What the song iterators use of the cover art manager: the full path of the first picture file
// of `kind` it finds for a song or album; empty when there is none. The cover art manager sets
// the hook; while it is unset the answer is empty.
QString GetFirstPictureFile(TModelItem* item, int kind);
extern std::function<QString(TModelItem* item, int kind)> gFirstPictureFileHook;
