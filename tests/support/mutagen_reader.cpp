#include "tests/support/mutagen_reader.h"

#include <QProcess>

#include <cstdio>

namespace zv::test {

QString MutagenPython()
{
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import mutagen")});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return python;
    }
    return {};
}

QMap<QString, QStringList> MutagenEasyFields(const QString& python, const QString& folder,
                                             const QStringList& keys)
{
    static const char* const script = R"(import sys, os, mutagen
folder, keys = sys.argv[1], sys.argv[2:]
for name in sorted(os.listdir(folder)):
    f = mutagen.File(os.path.join(folder, name), easy=True)
    if f is None:
        continue
    fields = [(f.get(key) or [''])[0] for key in keys]
    sys.stdout.write('\t'.join([name] + fields) + '\n')
)";
    QProcess reader;
    reader.start(python, QStringList {QStringLiteral("-c"), QString::fromUtf8(script), folder} + keys);
    QMap<QString, QStringList> files;
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit
        || reader.exitCode() != 0) {
        std::printf("mutagen: %s\n", reader.readAllStandardError().constData());
        return files;
    }
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n')) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() == keys.size() + 1)
            files.insert(parts[0], parts.mid(1));
    }
    return files;
}

}  // namespace zv::test
