/*
 * Makes audio fixtures by running external encoders. A tone goes from ToneWav's WAV in the cache
 * folder through an encoder into a second cache entry, and the test then receives its own copy
 * under TempEnv::root(), so it can modify the file without disturbing other tests. ToneWav is the
 * exception, returning the shared cache path itself, which callers must treat as read-only.
 * Failures come back as an empty string or false, so callers have to check results.
 */
#include "tests/tags/tone_fixtures.h"

#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

namespace tagtest {

namespace {

QString CacheDir()
{
    const QString dir = QStringLiteral(ZV_BINARY_DIR "/tag-fixtures");
    QDir().mkpath(dir);
    return dir;
}

// Builds `name` in the cache with `make` (given a temporary output path) unless it is there;
// the rename makes parallel test processes agree on one copy.
template <typename Make>
QString Cached(const QString& name, Make make)
{
    // The name is the whole cache key. Two calls with the same name but different seconds or extra
    // arguments both get whichever file was built first, so each variant needs a name of its own.
    const QString target = CacheDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(target))
        return target;
    // The unique part keeps two processes building the same entry from writing to one file, and
    // staying in the cache folder keeps the rename within one directory.
    const QString temp = CacheDir() + QStringLiteral("/tmp-") + QUuid::createUuid().toString(QUuid::Id128)
        + QLatin1Char('-') + name;
    if (!make(temp)) {
        QFile::remove(temp);
        return {};
    }
    // QFile::rename refuses to overwrite, so a process that finishes second drops its own file and
    // returns the one already in place.
    if (!QFile::rename(temp, target))
        QFile::remove(temp);
    return target;
}

}  // namespace

bool RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The limit is two minutes. The wait also returns false when the program could not be started.
    if (!process.waitForFinished(120000))
        return false;
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString ToneWav(int seconds)
{
    return Cached(QStringLiteral("tone-%1s.wav").arg(seconds), [&](const QString& out) {
        return RunTool(QStringLiteral("ffmpeg"),
                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                        QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
                        QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-f"),
                        QStringLiteral("wav"), QStringLiteral("-y"), out});
    });
}

QString OggTone(const QString& name, int seconds, const QStringList& extra)
{
    const QString wav = ToneWav(seconds);
    const QString cached = Cached(name, [&](const QString& out) {
        QStringList args {QStringLiteral("-Q"), QStringLiteral("-q"), QStringLiteral("1")};
        args << extra << QStringLiteral("-o") << out << wav;
        return RunTool(QStringLiteral("oggenc"), args);
    });
    return cached.isEmpty() ? QString() : PrivateCopy(cached, name);
}

QString FlacTone(const QString& name, int seconds, const QStringList& extra)
{
    const QString wav = ToneWav(seconds);
    const QString cached = Cached(name, [&](const QString& out) {
        QStringList args {QStringLiteral("-s"), QStringLiteral("-f")};
        args << extra << QStringLiteral("-o") << out << wav;
        return RunTool(QStringLiteral("flac"), args);
    });
    return cached.isEmpty() ? QString() : PrivateCopy(cached, name);
}

QString FfmpegTone(const QString& name, int seconds, const QStringList& extra)
{
    const QString wav = ToneWav(seconds);
    const QString cached = Cached(name, [&](const QString& out) {
        QStringList args {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), wav};
        // The output path must stay the last element, because both inserts below go in at size() -
        // 1. For "x.m4a" the list ends with -y -f ipod and then the path.
        args << extra << QStringLiteral("-y") << out;
        // The temporary name hides the extension; give ffmpeg the format explicitly.
        args.insert(args.size() - 1, QStringLiteral("-f"));
        const QString ext = QFileInfo(name).suffix().toLower();
        const QString format = ext == QLatin1String("wma") ? QStringLiteral("asf")
            : ext == QLatin1String("m4a")                  ? QStringLiteral("ipod")
            : ext == QLatin1String("aac")                  ? QStringLiteral("adts")
                                                           : ext;
        args.insert(args.size() - 1, format);
        return RunTool(QStringLiteral("ffmpeg"), args);
    });
    return cached.isEmpty() ? QString() : PrivateCopy(cached, name);
}

QString PrivateCopy(const QString& source, const QString& name)
{
    const QString target = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    // QFile::copy fails when the target exists, so a copy left by an earlier call has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return {};
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString target = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(bytes);
    return target;
}

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened and an empty file both give an empty array.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool DecodesCleanly(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                   QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    if (!process.waitForFinished(120000))
        return false;
    // ffmpeg can report damaged frames and still exit with 0, so silence at the error log level is
    // required as well.
    return process.exitCode() == 0 && process.readAllStandardError().trimmed().isEmpty()
        && process.readAllStandardOutput().trimmed().isEmpty();
}

QString CorpusFile(const QString& name)
{
    // A worktree outside the usual layout points at the corpus through the environment.
    const QString dir = qEnvironmentVariableIsSet("ZV_CORPUS_DIR") ? qEnvironmentVariable("ZV_CORPUS_DIR")
                                                                   : QStringLiteral(ZV_CORPUS_DIR);
    const QString path = dir + QStringLiteral("/mutagen/") + name;
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace tagtest

namespace tagtest {

QString ToolOutput(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    // Unlike RunTool, this ignores the exit code, so the messages of a tool that failed are
    // returned too.
    return QString::fromUtf8(process.readAll());
}

}  // namespace tagtest
