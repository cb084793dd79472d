#pragma once

#include <QString>

class TPicInfo;

// Fills a picture record: the thumbnail first for the cover kinds (1, 5, 7) unless the record
// must reload or one file is named; then, unless only the thumbnail was asked for, the named
// file, or every picture file of the item for the kind (a compilation's mosaic for kinds 6 and
// 7). A full load writes the album's thumbnail from the first picture when it is due. A named
// file that gives nothing leaves a placeholder. Returns the number of pictures the record
// holds, 0 when nothing was loaded. Window thread (the loader's handler runs there).
int LoadPictures(TPicInfo& record, const QString& fileName, bool thumbnailOnly);
