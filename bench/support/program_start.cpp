/*
 * Prepares a separate environment for start-up benchmarks and works out their figures. Folders and
 * platform go into environment variables, which child processes inherit; installing writes two
 * settings, then has the library register itself.
 */
#include "bench/support/program_start.h"

#include "foundation/system/settings_store.h"
#include "platform/com/com_runtime.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <dlfcn.h>

namespace zv::bench {

void UseOwnFolders(const QString& root, const QByteArray& platform)
{
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = root + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        // The XDG rules want the runtime folder open to its owner alone, whatever the umask left.
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, folder.toLocal8Bit());
    }
    qputenv("QT_QPA_PLATFORM", platform);
}

bool Install(const char* quillrate)
{
    if (!WriteMachineSetting(QStringLiteral("Version"), QStringLiteral("2.9.9.1"))
        || !WriteMachineSetting(QStringLiteral("InstType"), QStringLiteral("Full")))
        return false;
    void* module = ::dlopen(quillrate, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    const auto reg = reinterpret_cast<com::DllRegisterServerFunc>(::dlsym(module, "DllRegisterServer"));
    // A library without the entry point gives false. The call must come before dlclose, which may
    // unmap its code.
    const bool ok = reg && reg() == com::S_OK;
    ::dlclose(module);
    return ok;
}

QSet<QByteArray> SharedObjects(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QSet<QByteArray> objects;
    if (!maps.open(QIODevice::ReadOnly))
        return objects;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // The columns before the path hold no slash, so the first one starts it; lines such as
        // [heap] have none and are skipped.
        const int path = line.indexOf('/');
        if (path < 0)
            continue;
        const QByteArray file = line.mid(path);
        if (file.endsWith(".so") || file.contains(".so."))
            objects.insert(file);
    }
    return objects;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For 1, 2, 3, 4 the middle pair is 2 and 3, which gives 2.5.
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace zv::bench
