// The four functions that libQuillrate2.so exports to the COM layer and to installers.
#include "platform/com/com_runtime.h"
#include "ratings-server/quenbrix_ratings.h"
#include "ratings-server/server_registration.h"

using namespace com;

extern "C" {

HRESULT DllGetClassObject(const CLSID& rclsid, const IID& riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != quillrate::CLSID_CQuenbrixRatings)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory is a static object, so nothing is created here. The reference this query adds
    // counts as a server lock and holds DllCanUnloadNow at S_FALSE until the caller releases it.
    return quillrate::QuenbrixRatingsFactory()->QueryInterface(riid, ppv);
}

HRESULT DllCanUnloadNow()
{
    return quillrate::ServerCanUnloadNow();
}

HRESULT DllRegisterServer()
{
    // An address inside this module is passed, so that the lookup concerns the library and not its
    // host program.
    const QString path = ModuleFileName(reinterpret_cast<const void*>(&DllRegisterServer));
    if (path.isEmpty())
        return E_UNEXPECTED;
    return quillrate::RegisterServer(path);
}

HRESULT DllUnregisterServer()
{
    return quillrate::UnregisterServer();
}

}  // extern "C"
