/*
 * Resolves special folders and manages an optional hook library loaded at run time. gHook holds
 * the library handle and its three entry points, which are either all bound or all null between
 * calls. StartGlobalHook binds on demand, StopGlobalHook ends the hook but keeps the library
 * loaded, and UnbindHookLibrary ends it and unloads.
 */
#include "foundation/process/runtime_libraries.h"

#include "foundation/process/environment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <dlfcn.h>

namespace {

struct HookBinding {
    void* module = nullptr;
    InstallHookProc install = nullptr;
    RemoveHookProc remove = nullptr;
    ActivateHandlerProc activate = nullptr;

    void unload()
    {
        if (module)
            ::dlclose(module);
        // The other functions test these pointers before calling, so none may outlast the library.
        module = nullptr;
        install = nullptr;
        remove = nullptr;
        activate = nullptr;
    }
    void unbind()
    {
        // The hook is removed while its code is still loaded; after dlclose the pointer could no
        // longer be called.
        if (remove)
            remove();
        unload();
    }
    // No destructor calls into the library at the end of the process: loaded after this object
    // was made, the library has its own statics (its player) destroyed before this one, and its
    // entry points would work on freed memory. It ends its hook itself.
};

HookBinding gHook;

QString environmentFolder(const char* variable, QStandardPaths::StandardLocation fallback)
{
    const QByteArray value = qgetenv(variable);
    // A variable that is set but empty counts as unset.
    return value.isEmpty() ? QStandardPaths::writableLocation(fallback) : QFile::decodeName(value);
}

}  // namespace

bool GetSpecialFolder(int folder, QString& path)
{
    path.clear();
    switch (folder) {
    case CSIDL_PERSONAL:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (path.isEmpty())
            path = QDir::homePath();
        break;
    case CSIDL_APPDATA:
        path = environmentFolder("XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation);
        break;
    case CSIDL_COMMON_APPDATA:
        path = environmentFolder("XDG_DATA_HOME", QStandardPaths::GenericDataLocation);
        break;
    default:
        break;
    }
    return !path.isEmpty();
}

bool BindHookLibrary()
{
    if (gHook.module)
        return false;
    const QByteArray file = QFile::encodeName(gAppDir + QStringLiteral("/libZorvaneHook.so"));
    // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols out of later symbol lookups.
    gHook.module = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!gHook.module)
        return false;
    gHook.install = reinterpret_cast<InstallHookProc>(::dlsym(gHook.module, "InstallHook"));
    gHook.remove = reinterpret_cast<RemoveHookProc>(::dlsym(gHook.module, "RemoveHook"));
    gHook.activate = reinterpret_cast<ActivateHandlerProc>(::dlsym(gHook.module, "ActivateHandler"));
    if (!gHook.install || !gHook.remove || !gHook.activate) {
        gHook.unload();
        return false;
    }
    return true;
}

bool StartGlobalHook(win::HWND window)
{
    // The result can be ignored, since a failed binding leaves install null for the test below.
    if (!gHook.module)
        BindHookLibrary();
    return gHook.install && gHook.install(window) == 1;
}

bool StopGlobalHook()
{
    if (gHook.remove)
        gHook.remove();
    return true;
}

void SetHookHandler(int command, bool enabled)
{
    if (gHook.activate)
        gHook.activate(command, enabled ? 1 : 0);
}

void UnbindHookLibrary()
{
    gHook.unbind();
}
