#include "theater/window/keys/remote_registration.h"

#include "foundation/files/wide_paths.h"
#include "platform/registry/registry.h"

#include <exception>

namespace {

const QString kSoftwareKey = QStringLiteral("\\Software\\ATI Technologies\\MultiMedia\\Remote Control");
const QString kPluginKey = QStringLiteral("Plug-Ins\\Zorvane");

}  // namespace

bool RemoteSoftwareInstalled()
{
    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_LOCAL_MACHINE);
    return reg.OpenKeyReadOnly(kSoftwareKey);
}

QString RemotePluginPath(const QString& programFolder)
{
    // The module this build makes (remote-plugin/), which the software loads from here.
    return JoinPath(programFolder, QStringLiteral("libZorvaneATIRM.so"));
}

bool RegisterRemotePlugin(bool enable, const QString& programFolder)
{
    try {
        registry::TRegistry reg;
        // The software's own key is never made here: without it there is nobody to register with.
        if (!reg.OpenKey(kSoftwareKey, false))
            return false;
        if (!enable)
            return reg.DeleteKey(kPluginKey);
        return reg.OpenKey(kPluginKey, true)
            && reg.WriteString(QStringLiteral("Filename"), RemotePluginPath(programFolder))
            && reg.WriteInteger(QStringLiteral("Enabled"), 1);
    } catch (const std::exception&) {
        return false;
    }
}
