/*
 * Defines the picture and audio extension lists, the link mask and the music filter list; only the
 * last is not const and starts out empty.
 */
#include "foundation/files/file_extensions.h"

const QStringList gImageExtensions
    = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("png"),
       QStringLiteral("gif"), QStringLiteral("tif"),  QStringLiteral("tiff")};
const QStringList gAudioExtensions
    = {QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("wma"), QStringLiteral("flac"),
       QStringLiteral("aac"), QStringLiteral("m4a"), QStringLiteral("wav")};
const QString gUrlMask = QStringLiteral("*.url");
QStringList gFileFilterList;
