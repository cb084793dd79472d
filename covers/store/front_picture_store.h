#pragma once

#include <QByteArray>
#include <QString>

class TAlbum;
class TAlbumBitmapsLink;

// Makes `source` (a file, or `bytes` when not null) the album's stored front picture: the
// file "front" in the album's store folder with source's picture extension (".jpg" when it has
// none of the seven). Every other picture of the store folder goes into the vault first
// (discarded when the vault holds its bytes already), so the old front is kept there and the
// new one never replaces a file. The bytes are written to "front.<ext>.xxx", which is always
// removed at the end. Quiet (the web search) tells the link nothing; otherwise it is
// told before and after each change. Failures are logged as errors and give false; files
// already moved into the vault stay there. Window thread (or a search thread for its own
// album with quiet set); `link` may be null only when quiet.
bool StoreFrontPicture(TAlbum* album, const QString& source, bool quiet, const QByteArray* bytes,
                       TAlbumBitmapsLink* link);
