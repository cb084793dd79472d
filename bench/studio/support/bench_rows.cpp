/*
 * Gathers the MP3 paths that the row benchmarks copy from, running the generator script unless the
 * environment names a folder, and keeps the sorted list for later calls.
 */
#include "bench/studio/support/bench_rows.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

QStringList BenchMp3Files()
{
    static QTemporaryDir made;
    static QStringList files;
    // An empty list does not count as a result, so a call after a failure tries again.
    if (!files.isEmpty())
        return files;
    QString folder = qEnvironmentVariable("ZV_BENCH_MP3_FOLDER");
    if (folder.isEmpty()) {
        folder = made.path() + QStringLiteral("/mp3");
        const int rc = QProcess::execute(QStringLiteral("python3"),
                                         {QStringLiteral(ZV_SOURCE_DIR "/bench/tags/make_mp3_folder.py"),
                                          folder, QStringLiteral("--count"), QStringLiteral("1000"),
                                          QStringLiteral("--megabytes"), QStringLiteral("1")});
        if (rc != 0)
            return {};
    }
    QDirIterator found(folder, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(found.next());
    // The iterator promises no order; sorting keeps runs comparable.
    files.sort();
    return files;
}
