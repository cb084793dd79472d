#include "tests/support/files.h"

#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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
    if (!seeds.isEmpty())
        writeBytes(seeds + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_')), bytes);
    return path;
}

}  // namespace zv::test
