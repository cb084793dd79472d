// Reads pictures and prints how many image-format plug-ins, the GIF reader not counted, are then
// mapped into the process. "named": through the picture readers (a PNG in memory and as a file,
// a GIF); "guessing": a PNG in memory through Qt's own reader told nothing. Exit code 1 when a
// picture was not read.

#include "platform/vcl/picture_reader.h"
#include "tests/platform/vcl/pictures/picture_samples.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace picture_reader_probe {

int mappedFormatPluginsBesidesGif()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0 && !line.contains("libqgif"))
            plugins.insert(line.mid(at));
    }
    return int(plugins.size());
}

bool readNamed()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("red.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture_samples::redPng3x2()) < 0)
        return false;
    file.close();
    return ReadPictureSize(picture_samples::redPng3x2()) == QSize(3, 2)
        && ReadPicture(picture_samples::redPng3x2()).size() == QSize(3, 2)
        && ReadPictureFile(path).size() == QSize(3, 2)
        && ReadPicture(picture_samples::gif2x2()).size() == QSize(2, 2);
}

bool readGuessing()
{
    QByteArray bytes = picture_samples::redPng3x2();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read().size() == QSize(3, 2);
}

}  // namespace picture_reader_probe

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool named = argc > 1 && std::strcmp(argv[1], "named") == 0;
    const bool read = named ? picture_reader_probe::readNamed() : picture_reader_probe::readGuessing();
    std::printf("%d\n", picture_reader_probe::mappedFormatPluginsBesidesGif());
    return read ? 0 : 1;
}
