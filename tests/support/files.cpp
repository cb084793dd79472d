/*
 * Reads, writes and copies whole files for the tests and builds a tiny MP3 in memory. readFile and
 * writeAll record a failure in the running test, whereas writeFile and copyToByteName return an
 * empty path that the caller has to check.
 */
#include "tests/support/files.h"

#include "platform/files/file_name_bytes.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace zv::test {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

QStringList readLines(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    // "a\nb\n" splits into "a", "b" and an empty text, which is dropped. Only one is dropped, so
    // blank lines before it are kept, and an empty file gives no lines.
    QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = TempEnv::root() + QLatin1Char('/') + name;
    if (!writeBytes(path, bytes))
        return {};
    const QString seeds = qEnvironmentVariable("ZV_FUZZ_SEEDS");
    // The result is ignored, so an unwritable seed folder does not fail the test. "sub/a.mp3" is
    // kept as "sub_a.mp3".
    if (!seeds.isEmpty())
        writeBytes(seeds + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_')),
                   bytes);
    return path;
}

QString copyToByteName(const QString& path, const QByteArray& name)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = source.readAll();
    const QByteArray target = EncodeFileNameBytes(QFileInfo(path).absolutePath()) + '/' + name;
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return {};
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close comes first in the condition so that the descriptor is released after a short write
    // too.
    if (::close(fd) != 0 || !written)
        return {};
    return DecodeFileNameBytes(target);
}

QByteArray smallMp3(const QByteArray& title, const QByteArray& artist, const QByteArray& album)
{
    QByteArray bytes;
    for (int i = 0; i < 20; ++i) {
        // A frame is 144 * 128000 / 44100 = 417.96 bytes, cut to 417 without padding.
        QByteArray frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\x00';
        bytes += frame;
    }
    QByteArray v1("TAG");
    // Each field fills exactly 30 bytes, padded or cut, so the record has its fixed 3 + 90 + 4 +
    // 30 + 1 = 128 bytes.
    for (const QByteArray& field : {title, artist, album})
        v1 += field.leftJustified(30, '\0', true);
    v1 += QByteArray("2001") + QByteArray(30, '\0') + QByteArray(1, '\x11');
    return bytes + v1;
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

}  // namespace zv::test
