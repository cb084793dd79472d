/*
 * Writes the version and the installation type as machine settings, then loads the Quillrate2
 * module and has it register itself, giving up with false at the first step that fails.
 */
#include "tests/programs/zorvane/installation.h"

#include "foundation/system/settings_store.h"
#include "platform/com/com_runtime.h"
#include "tests/support/build_paths.h"

#include <QFile>

#include <dlfcn.h>

bool installForTest()
{
    if (!WriteMachineSetting(QStringLiteral("Version"), QStringLiteral("2.9.9.1"))
        || !WriteMachineSetting(QStringLiteral("InstType"), QStringLiteral("Full")))
        return false;
    void* module
        = ::dlopen(QFile::encodeName(zv::test::programPath("Quillrate2")).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return false;
    const auto reg = reinterpret_cast<com::DllRegisterServerFunc>(::dlsym(module, "DllRegisterServer"));
    // A module without the entry point counts as a failure, and the null check must come before
    // the call.
    const bool ok = reg && reg() == com::S_OK;
    ::dlclose(module);
    return ok;
}
