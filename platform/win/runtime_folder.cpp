#include "platform/win/runtime_folder.h"

#include "platform/win/window_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

// Stands in for XDG_RUNTIME_DIR when it is unset; kept private like the folder below it.
QString privateTempRoot()
{
    return QDir::tempPath() + QStringLiteral("/zorvane-%1").arg(::getuid());
}

bool runtimeVariableSet()
{
    return !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
}

// The same folder whether a program runs with the variable unset or with it set to the
// private root, so programs that set it for Qt's sake still meet those that do not.
QString baseFolder()
{
    const QString root
        = runtimeVariableSet() ? QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")) : privateTempRoot();
    return root + QStringLiteral("/zorvane");
}

// The folder must be ours and private: a folder planted by someone else in /tmp is refused
// rather than used.
bool makePrivate(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

}  // namespace

namespace {

// Never destroyed: worker threads may still post while the process exits.
struct Cache {
    std::mutex mutex;
    QString lastBase;
    QString lastResult;
};
Cache& gCache = *new Cache;

}  // namespace

void detail::ReleaseRuntimeFolderCache()
{
    delete &gCache;
}

QString RuntimeFolder()
{
    Cache& cache = gCache;
    QString& lastBase = cache.lastBase;
    QString& lastResult = cache.lastResult;
    const QString base = baseFolder();
    std::lock_guard lock(cache.mutex);
    if (base == lastBase && !lastResult.isEmpty() && QFileInfo::exists(lastResult))
        return lastResult;
    lastBase = base;
    const bool rootReady = runtimeVariableSet() || makePrivate(privateTempRoot());
    lastResult = rootReady && makePrivate(base) ? base : QString();
    return lastResult;
}

QString RuntimeRoot()
{
    if (runtimeVariableSet())
        return QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    const QString root = privateTempRoot();
    return makePrivate(root) ? root : QString();
}

}  // namespace win
