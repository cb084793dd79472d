/*
 * Checks that pictures are recognised by their leading bytes, read from memory or a file, and
 * refused when broken. Formats known by their first bytes go straight to their reader, and the
 * rest are left to Qt's guessing. Whether that spares loading other plug-ins is measured in a
 * separate probe program, whose printed count comes back through a helper.
 */
#include "platform/vcl/picture_reader.h"
#include "tests/platform/vcl/pictures/picture_samples.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace picture_reader_test {

using picture_samples::gif2x2;
using picture_samples::greenPpm2x2;
using picture_samples::redPng3x2;

// Written by Qt in memory, with unequal sides so that swapped width and height would show.
QByteArray blueBmp4x5()
{
    QImage image(4, 5, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The number the probe prints after reading in `mode`; -1 when it failed to read or to run.
int formatPluginsWokenBy(const char* mode)
{
    // A fresh process is needed because a plug-in loaded by an earlier read can stay mapped in
    // this one and would spoil the count.
    QProcess probe;
    probe.start(zv::test::programPath("zv-picture-reader-probe"), {QString::fromLatin1(mode)});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;
    // Output that is no number also gives -1, so a broken probe can pass neither as "none woken"
    // nor as "some woken".
    bool number = false;
    const int plugins = probe.readAllStandardOutput().trimmed().toInt(&number);
    return number ? plugins : -1;
}

TEST(PictureReader, NamesTheFormatFromTheFirstBytes)
{
    struct Case {
        const char* name;
        QByteArray head;
        QByteArray format;
    };
    // An empty format means the bytes name none of the known ones. The bmp row passes its length
    // because the text holds a zero byte, where a plain string would end.
    const Case cases[] = {
        {"jpeg", QByteArray::fromHex("FFD8FFE000104A46"), "jpeg"},
        {"png", redPng3x2(), "png"},
        {"bmp", QByteArray("BM\x36\x00", 4), "bmp"},
        {"gif", gif2x2(), "gif"},
        {"little-endian tiff", QByteArray::fromHex("49492A00"), "tiff"},
        {"big-endian tiff is not accepted", QByteArray::fromHex("4D4D002A"), ""},
        {"png cut inside its signature", QByteArray::fromHex("89504E470D0A"), ""},
        {"ppm", greenPpm2x2(), ""},
        {"empty", QByteArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureFormatOf(c.head), c.format) << c.name;
}

TEST(PictureReader, ReadsNamedAndGuessedPicturesAlike)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        QRgb firstPixel;
    };
    const Case cases[] = {
        {"png", redPng3x2(), QSize(3, 2), qRgb(255, 0, 0)},
        {"bmp", blueBmp4x5(), QSize(4, 5), qRgb(0, 0, 255)},
        {"gif", gif2x2(), QSize(2, 2), qRgb(255, 0, 0)},
        {"ppm, by guessing", greenPpm2x2(), QSize(2, 2), qRgb(0, 255, 0)},
    };
    const QTemporaryDir folder;
    for (const Case& c : cases) {
        EXPECT_EQ(ReadPictureSize(c.bytes), c.size) << c.name;
        const QImage image = ReadPicture(c.bytes);
        // Stops the test on a wrong size, since a null image has no pixel to read below.
        ASSERT_EQ(image.size(), c.size) << c.name;
        // The mask drops the alpha byte, so only the colour is compared.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, c.firstPixel & 0xFFFFFF) << c.name;
        // A file is read by its content, whatever its name says.
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        QFile file(path);
        // All cases write to the same path; truncating keeps the tail of a longer picture out of
        // the next one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(ReadPictureFile(path).size(), c.size) << c.name;
    }
}

TEST(PictureReader, FailsOnWhatNoReaderReads)
{
    // The 33 bytes kept are the 8-byte PNG signature and the 25-byte header chunk. They still name
    // the format and state a size, yet the size must come back invalid as well.
    const QByteArray cases[] = {
        QByteArray("not a picture at all"),
        // Named PNG, but cut after its header: neither the PNG reader nor a guess reads it.
        redPng3x2().left(33),
        QByteArray(),
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_FALSE(ReadPictureSize(bytes).isValid()) << bytes.toHex().toStdString();
        EXPECT_TRUE(ReadPicture(bytes).isNull()) << bytes.toHex().toStdString();
    }
    // A missing file is missing: no other name is tried.
    const QTemporaryDir folder;
    // Qt's image reader, given a name without an extension, tries the known ones. A good "red.png"
    // beside the missing "red" would reveal that.
    QFile beside(folder.filePath(QStringLiteral("red.png")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write(redPng3x2());
    beside.close();
    EXPECT_TRUE(ReadPictureFile(folder.filePath(QStringLiteral("red"))).isNull());
}

TEST(PictureReader, NamedPicturesWakeNoOtherFormatReader)
{
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    // One plug-in may be the GIF reader, which the probe does not count, so at least two are
    // needed for guessing to have another to wake.
    ZV_REQUIRE_TOOL(plugins.entryList({QStringLiteral("*.so")}, QDir::Files).size() >= 2,
                    "no image-format plug-ins besides GIF are installed (qt6-image-formats-plugins)");
    // Qt's reader told nothing wakes them, so the probe sees them when they are there.
    EXPECT_GT(formatPluginsWokenBy("guessing"), 0);
    // The named run includes a GIF, whose own plug-in may load without changing this count.
    EXPECT_EQ(formatPluginsWokenBy("named"), 0);
}

}  // namespace picture_reader_test
