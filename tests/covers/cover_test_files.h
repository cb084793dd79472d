#pragma once

#include "foundation/files/wide_paths.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

// Files the covers tests read and make: saved web pages, encoded pictures, folder listings.
namespace covers_test {

// A saved web page of tests/covers/pages.
inline QString page(const char* name)
{
    return QString::fromUtf8(
        zv::test::readFile(zv::test::sourcePath("tests/covers/pages/") + QLatin1String(name)));
}

// A picture of one colour, encoded in `format` ("PNG", "JPG", ...).
inline QByteArray pictureBytes(int width, int height, const char* format, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
inline QByteArray pictureBytes(int width, int height, QRgb colour)
{
    return pictureBytes(width, height, "PNG", colour);
}

// The names of the files in the folder, in name order.
inline QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The names of the files in the desktop's trash.
inline QStringList trashedNames()
{
    return QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"))
        .entryList(QDir::Files);
}

// The file names of the paths.
inline QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(ExtractFileNameW(path));
    return result;
}

}  // namespace covers_test
