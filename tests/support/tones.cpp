#include "tests/support/tones.h"

#include "tests/support/build_paths.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace zv::test {
namespace {

QString cacheDir()
{
    const QString dir = buildPath("tag-fixtures");
    QDir().mkpath(dir);
    return dir;
}

// Builds `name` in the cache with `make` (given a temporary output path) unless it is there;
// the rename makes parallel test processes agree on one copy.
template <typename Make>
QString cached(const QString& name, Make make)
{
    const QString target = cacheDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(target))
        return target;
    const QString temp = cacheDir() + QStringLiteral("/tmp-") + QUuid::createUuid().toString(QUuid::Id128)
        + QLatin1Char('-') + name;
    if (!make(temp)) {
        QFile::remove(temp);
        return {};
    }
    if (!QFile::rename(temp, target))
        QFile::remove(temp);
    return target;
}

// The tone encoded by `program` with the arguments that `arguments` makes of the WAV input and
// the output path; a private copy of it under `name`. The cache entry is keyed on everything
// that shapes the file (the program, the tone's length and every argument besides the paths),
// so two tests that choose the same name for different files never get each other's.
template <typename Arguments>
QString encodedTone(const QString& program, const QString& name, int seconds, Arguments arguments)
{
    const QString wav = toneWavFile(seconds);
    if (wav.isEmpty())
        return {};
    const QStringList shape = QStringList {program, QString::number(seconds)}
        + arguments(QStringLiteral("<in>"), QStringLiteral("<out>"));
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(shape.join(QChar(0)).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString made = cached(key + QLatin1Char('-') + name,
                                [&](const QString& out) { return runTool(program, arguments(wav, out)); });
    return made.isEmpty() ? QString() : privateCopy(made, name);
}

}  // namespace

QString toneWavFile(int seconds)
{
    return cached(QStringLiteral("tone-%1s.wav").arg(seconds), [&](const QString& out) {
        QFile file(out);
        const QByteArray bytes = toneWav(seconds * 44100);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    });
}

QString oggTone(const QString& name, int seconds, const QStringList& extra)
{
    return encodedTone(QStringLiteral("oggenc"), name, seconds, [&](const QString& wav, const QString& out) {
        return QStringList {QStringLiteral("-Q"), QStringLiteral("-q"), QStringLiteral("1")} + extra
            + QStringList {QStringLiteral("-o"), out, wav};
    });
}

QString flacTone(const QString& name, int seconds, const QStringList& extra)
{
    return encodedTone(QStringLiteral("flac"), name, seconds, [&](const QString& wav, const QString& out) {
        return QStringList {QStringLiteral("-s"), QStringLiteral("-f")} + extra
            + QStringList {QStringLiteral("-o"), out, wav};
    });
}

QString ffmpegTone(const QString& name, int seconds, const QStringList& extra)
{
    // The temporary name hides the extension; ffmpeg is given the format explicitly.
    const QString ext = QFileInfo(name).suffix().toLower();
    const QString format = ext == QLatin1String("wma") ? QStringLiteral("asf")
        : ext == QLatin1String("m4a")                  ? QStringLiteral("ipod")
        : ext == QLatin1String("aac")                  ? QStringLiteral("adts")
                                                       : ext;
    return encodedTone(QStringLiteral("ffmpeg"), name, seconds, [&](const QString& wav, const QString& out) {
        return QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), wav} + extra
            + QStringList {QStringLiteral("-f"), format, QStringLiteral("-y"), out};
    });
}

QString privateCopy(const QString& source, const QString& name)
{
    const QString target = TempEnv::root() + QLatin1Char('/') + name;
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return {};
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

bool decodesCleanly(const QString& path)
{
    QByteArray output;
    return runTool(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                    QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("null"),
                    QStringLiteral("-")},
                   &output)
        && output.trimmed().isEmpty();
}

}  // namespace zv::test
