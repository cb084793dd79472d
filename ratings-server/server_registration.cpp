/*
 * Makes an in-process COM server known to the registry and takes it out again. Small helpers build
 * the key paths from the GUIDs, so that registering and unregistering name the same keys.
 * Registration sends each key through writeKey() and stops at the first failure, leaving the keys
 * written before it in place, while removal carries on past a failure. Either way the caller gets
 * one failure code, whichever key was the cause.
 */
#include "ratings-server/server_registration.h"

#include "platform/registry/registry.h"
#include "ratings-server/quenbrix_ratings_interface.h"

#include <QFileInfo>

#include <initializer_list>
#include <utility>

using namespace com;

namespace quillrate {

namespace {

const QString kFriendlyName = QStringLiteral("CQuenbrixRatings Object");
const QString kTypeLibraryHelp = QStringLiteral("Quillrate2 1.0 Type Library");
const QString kInterfaceName = QStringLiteral("IQuenbrixRatings");
const QString kAppIdName = QStringLiteral("Quillrate2");
const QString kModuleAppIdKey = QStringLiteral("AppID\\Quillrate2.DLL");
// The system's marshaller of automation-compatible interfaces.
const QString kAutomationProxy = QStringLiteral("{00020424-0000-0000-C000-000000000046}");

QString clsidKey()
{
    return QStringLiteral("CLSID\\") + StringFromGUID(CLSID_CQuenbrixRatings);
}
QString typeLibKey()
{
    return QStringLiteral("TypeLib\\") + StringFromGUID(LIBID_Quillrate2);
}
QString interfaceKey()
{
    return QStringLiteral("Interface\\") + StringFromGUID(IID_IQuenbrixRatings);
}
// The type library's GUID serves a second time as the application id. The "AppID" values under the
// class key and the module key hold this same GUID, which is how they lead here.
QString appIdKey()
{
    return QStringLiteral("AppID\\") + StringFromGUID(LIBID_Quillrate2);
}

// Writes the named text values (the empty name is the default value) into a key of
// HKEY_CLASSES_ROOT, creating it.
bool writeKey(const QString& key, std::initializer_list<std::pair<QString, QString>> values)
{
    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
    // The leading backslash makes the path start at the root key, not at a key that is already
    // open.
    if (!reg.OpenKey(QLatin1Char('\\') + key, true))
        return false;
    for (const auto& [name, value] : values)
        if (!reg.WriteString(name, value))
            return false;
    return true;
}

}  // namespace

HRESULT RegisterServer(const QString& modulePath)
{
    const QString clsid = StringFromGUID(CLSID_CQuenbrixRatings);
    const QString libid = StringFromGUID(LIBID_Quillrate2);
    const QString progId = QString::fromLatin1(kProgId);
    const QString independentProgId = QString::fromLatin1(kVersionIndependentProgId);
    // The entries refer to one another: the version-independent ProgID names the current one
    // through CurVer, and both name the class through CLSID. In "1.0\0\win32" the parts are the
    // version, the neutral locale and the platform. The interface's TypeLib value and its Version
    // "1.0" must match that key, because the automation marshaller finds the interface's
    // description through them.
    const bool ok = writeKey(clsidKey(), {{QString(), kFriendlyName}, {QStringLiteral("AppID"), libid}})
        && writeKey(clsidKey() + QStringLiteral("\\InprocServer32"),
                    {{QString(), modulePath}, {QStringLiteral("ThreadingModel"), QStringLiteral("both")}})
        && writeKey(clsidKey() + QStringLiteral("\\ProgID"), {{QString(), progId}})
        && writeKey(clsidKey() + QStringLiteral("\\VersionIndependentProgID"),
                    {{QString(), independentProgId}})
        && writeKey(clsidKey() + QStringLiteral("\\TypeLib"), {{QString(), libid}})
        && writeKey(progId, {{QString(), kFriendlyName}})
        && writeKey(progId + QStringLiteral("\\CLSID"), {{QString(), clsid}})
        && writeKey(independentProgId, {{QString(), kFriendlyName}})
        && writeKey(independentProgId + QStringLiteral("\\CLSID"), {{QString(), clsid}})
        && writeKey(independentProgId + QStringLiteral("\\CurVer"), {{QString(), progId}})
        && writeKey(typeLibKey() + QStringLiteral("\\1.0"), {{QString(), kTypeLibraryHelp}})
        && writeKey(typeLibKey() + QStringLiteral("\\1.0\\0\\win32"), {{QString(), modulePath}})
        && writeKey(typeLibKey() + QStringLiteral("\\1.0\\FLAGS"), {{QString(), QStringLiteral("0")}})
        && writeKey(typeLibKey() + QStringLiteral("\\1.0\\HELPDIR"),
                    {{QString(), QFileInfo(modulePath).absolutePath()}})
        && writeKey(interfaceKey(), {{QString(), kInterfaceName}})
        && writeKey(interfaceKey() + QStringLiteral("\\ProxyStubClsid"), {{QString(), kAutomationProxy}})
        && writeKey(interfaceKey() + QStringLiteral("\\ProxyStubClsid32"), {{QString(), kAutomationProxy}})
        && writeKey(interfaceKey() + QStringLiteral("\\TypeLib"),
                    {{QString(), libid}, {QStringLiteral("Version"), QStringLiteral("1.0")}})
        && writeKey(appIdKey(), {{QString(), kAppIdName}})
        && writeKey(kModuleAppIdKey, {{QStringLiteral("AppID"), libid}});
    return ok ? S_OK : E_ACCESSDENIED;
}

HRESULT UnregisterServer()
{
    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
    bool ok = true;
    // Just the top key of each group is listed, so DeleteKey() is relied on to take the subkeys
    // along.
    for (const QString& key :
         {clsidKey(), QString::fromLatin1(kProgId), QString::fromLatin1(kVersionIndependentProgId),
          typeLibKey(), interfaceKey(), appIdKey(), kModuleAppIdKey}) {
        // A key that is not there counts as removed, so unregistering twice still gives S_OK.
        if (reg.KeyExists(QLatin1Char('\\') + key) && !reg.DeleteKey(QLatin1Char('\\') + key))
            ok = false;
    }
    return ok ? S_OK : E_ACCESSDENIED;
}

}  // namespace quillrate
