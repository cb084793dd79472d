#pragma once

#include "platform/com/unknown.h"

#include <QString>

// Creating objects of in-process servers. A class is found through HKEY_CLASSES_ROOT in the
// registry store: "CLSID\{...}\InprocServer32" names the server's shared library, which is
// opened with dlopen and asked for the class factory through its exported DllGetClassObject.
// Libraries stay loaded until CoFreeUnusedLibraries finds that they may unload.
// Every function may be called from any thread.
namespace com {

// Signatures of a server library's exports.
using DllGetClassObjectFunc = HRESULT (*)(const CLSID& rclsid, const IID& riid, void** ppv);
using DllCanUnloadNowFunc = HRESULT (*)();
using DllRegisterServerFunc = HRESULT (*)();

constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr std::uint32_t COINIT_MULTITHREADED = 0x0;
constexpr std::uint32_t COINIT_APARTMENTTHREADED = 0x2;

// Per-thread initialisation counts: S_OK for a thread's first call, S_FALSE for the further
// ones. The layer needs no apartment; the calls keep the callers' pairing.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, std::uint32_t coInit);
void CoUninitialize();

// The class factory (or other interface riid) of a registered class. REGDB_E_CLASSNOTREG when
// the class or its InprocServer32 is not registered, E_MODNOTFOUND when the library cannot be
// opened, CO_E_ERRORINDLL when it has no DllGetClassObject; otherwise the library's result.
HRESULT CoGetClassObject(const CLSID& rclsid, std::uint32_t clsContext, void* reserved, const IID& riid,
                         void** ppv);
// Creates an object of the class through its factory; *ppv receives one reference.
HRESULT CoCreateInstance(const CLSID& rclsid, IUnknown* pUnkOuter, std::uint32_t clsContext, const IID& riid,
                         void** ppv);
// The class id registered for a ProgID ("HKEY_CLASSES_ROOT\<ProgID>\CLSID");
// CO_E_CLASSSTRING when it is not registered or not a class id.
HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid);
// Closes the libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// The full path of the shared library (or program) that contains address: a server uses it to
// register its InprocServer32.
QString ModuleFileName(const void* address);

}  // namespace com
