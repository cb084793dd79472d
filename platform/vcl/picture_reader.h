#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reading pictures through Qt without waking every image-format plug-in. Qt's reader, unless
// it is told the format and told not to guess, asks each plug-in in turn whether it reads the
// data, which loads all of them and their libraries (TIFF, WebP, MNG...) on the first picture
// of the process; the program's start pays for that. These readers name the format from the
// picture's first bytes and read with that reader alone; only data they cannot name, or that
// the named reader then fails on, goes to Qt's guessing, so what is read is what Qt would read.
// Any thread.

// The Qt format of the picture whose first bytes these are: "jpeg", "png", "bmp", "gif" or
// "tiff"; empty for anything else.
QByteArray PictureFormatOf(const QByteArray& head);

// The size of the encoded picture; invalid when no reader recognises the data.
QSize ReadPictureSize(const QByteArray& bytes);
// The encoded picture decoded as stored (no orientation applied); null when it cannot be read.
QImage ReadPicture(const QByteArray& bytes);
// The picture file decoded as ReadPicture does; null when the file cannot be opened or read.
// Qt's reader would also try the name with each format's suffix added when it cannot open it.
QImage ReadPictureFile(const QString& path);
