/*
 * Creates objects by going from class id to registry path, from path to loaded library, and from
 * library to class factory. CoCreateInstance runs that whole chain through CoGetClassObject and
 * then asks the factory for the object. Opened libraries are kept in one map shared by all threads
 * under a mutex, while the initialisation count belongs to each thread and is not consulted when
 * objects are created.
 */
#include "platform/com/com_runtime.h"

#include "platform/registry/registry.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace com {

namespace {

thread_local int tInitCount = 0;

struct LoadedLibrary {
    void* handle = nullptr;
    DllGetClassObjectFunc getClassObject = nullptr;
    // Optional: a library without this export is never closed by CoFreeUnusedLibraries.
    DllCanUnloadNowFunc canUnloadNow = nullptr;
};

// Guards gLibraries, and is held across dlopen so that two threads asking for one path do not both
// open it.
std::mutex gLibrariesMutex;
std::map<QString, LoadedLibrary> gLibraries;

// Reads the default value of a key of HKEY_CLASSES_ROOT ("" when missing or not text).
QString classesRootDefault(const QString& path)
{
    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
    if (!reg.OpenKeyReadOnly(path))
        return QString();
    const auto value = reg.ReadValue(QString());
    return value && value->isText() ? value->toString() : QString();
}

HRESULT loadLibrary(const QString& path, LoadedLibrary* library)
{
    std::lock_guard lock(gLibrariesMutex);
    if (const auto it = gLibraries.find(path); it != gLibraries.end()) {
        *library = it->second;
        return S_OK;
    }
    // RTLD_NOW makes unresolved symbols fail here and not in a later call; RTLD_LOCAL keeps the
    // servers' equally named exports apart.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return E_MODNOTFOUND;
    LoadedLibrary loaded;
    loaded.handle = handle;
    loaded.getClassObject = reinterpret_cast<DllGetClassObjectFunc>(::dlsym(handle, "DllGetClassObject"));
    loaded.canUnloadNow = reinterpret_cast<DllCanUnloadNowFunc>(::dlsym(handle, "DllCanUnloadNow"));
    if (!loaded.getClassObject) {
        ::dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    // Only a library with a class factory entry gets into the map, so a failed load is tried
    // afresh next time.
    gLibraries.emplace(path, loaded);
    *library = loaded;
    return S_OK;
}

}  // namespace

HRESULT CoInitialize(void* reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

HRESULT CoInitializeEx(void* /*reserved*/, std::uint32_t /*coInit*/)
{
    // Tests the count before raising it: 0 gives S_OK, 1 and above S_FALSE.
    return tInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // A surplus call leaves the count at zero, so the next initialisation still answers S_OK.
    if (tInitCount > 0)
        --tInitCount;
}

HRESULT CoGetClassObject(const CLSID& rclsid, std::uint32_t clsContext, void* /*reserved*/, const IID& riid,
                         void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The in-process bit must be among those given; other bits are ignored, so 0x5 passes and 0x4
    // does not.
    if (!(clsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const QString path
        = classesRootDefault(QStringLiteral("CLSID\\%1\\InprocServer32").arg(StringFromGUID(rclsid)));
    if (path.isEmpty())
        return REGDB_E_CLASSNOTREG;
    LoadedLibrary library;
    if (const HRESULT hr = loadLibrary(path, &library); FAILED(hr))
        return hr;
    return library.getClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, std::uint32_t clsContext, const IID& riid,
                         void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, clsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // The factory is released whether or not creation succeeded; a created object carries its own
    // reference in ppv.
    factory->Release();
    return hr;
}

HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = CLSID {};
    if (progId.isEmpty())
        return CO_E_CLASSSTRING;
    // A missing key reads as an empty text, which GUIDFromString rejects, so both cases end in
    // CO_E_CLASSSTRING with a zero clsid.
    const auto guid = GUIDFromString(classesRootDefault(progId + QStringLiteral("\\CLSID")));
    if (!guid)
        return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

void CoFreeUnusedLibraries()
{
    std::lock_guard lock(gLibrariesMutex);
    for (auto it = gLibraries.begin(); it != gLibraries.end();) {
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            ::dlclose(it->second.handle);
            // erase returns the following entry, so the loop advances only in the other branch.
            it = gLibraries.erase(it);
        } else {
            ++it;
        }
    }
}

QString ModuleFileName(const void* address)
{
    Dl_info info {};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return QString();
    // The loader may report a relative name, which is made absolute against the current directory.
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

}  // namespace com
