/*
 * Finds corpus files, reading the environment at each call so that a test can point it elsewhere.
 */
#include "tests/support/corpus.h"

#include "tests/support/build_paths.h"

#include <QFileInfo>

namespace zv::test {

QString corpusFolder()
{
    return qEnvironmentVariable("ZV_CORPUS_DIR", builtCorpusFolder()) + QStringLiteral("/mutagen");
}

QString corpusFile(const QString& name)
{
    // Only existence is checked, so a folder's name passes too.
    const QString path = corpusFolder() + QLatin1Char('/') + name;
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace zv::test
