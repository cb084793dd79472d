// zorvane-install: what the Windows installer did for the main program, run by scripts/run.sh
// after the programs are installed: writes the machine values that the installation check
// reads ("Version", "InstType" of the product key) and registers the ratings server
// (DllRegisterServer of libQuillrate2.so in the program folder) when that library exists.
// Installed into <prefix>/lib/zorvane, it writes them into the installation's store folder
// <prefix>/share/zorvane, where every user of the installation reads them (so whoever may write
// the prefix runs it); run from the build tree, into the user's data location.
// Exit code 0 on success, 1 when a value could not be written or the registration failed.

#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/com/com_runtime.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <dlfcn.h>

namespace {

bool registerRatingsServer(const QString& appDir)
{
    const QString library = appDir + QStringLiteral("/libQuillrate2.so");
    if (!QFileInfo::exists(library)) {
        std::printf("ratings server not built yet: nothing to register\n");
        return true;
    }
    void* module = ::dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(library), ::dlerror());
        return false;
    }
    const auto reg = reinterpret_cast<com::DllRegisterServerFunc>(::dlsym(module, "DllRegisterServer"));
    const bool ok = reg && reg() == com::S_OK;
    ::dlclose(module);
    if (!ok)
        std::fprintf(stderr, "DllRegisterServer of %s failed\n", qPrintable(library));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString appDir = QCoreApplication::applicationDirPath();
    bool ok = WriteMachineSetting(QStringLiteral("Version"), GetVersionString(true))
        && WriteMachineSetting(QStringLiteral("InstType"), QStringLiteral("Full"));
    if (!ok)
        std::fprintf(stderr, "cannot write the installation values\n");
    ok = registerRatingsServer(appDir) && ok;
    return ok ? 0 : 1;
}
