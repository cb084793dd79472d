#pragma once

#include "platform/com/hresult.h"

#include <QString>

// Registration of the ratings server in HKEY_CLASSES_ROOT of the registry store: the class
// (with InprocServer32 = modulePath, ThreadingModel "both"), its two ProgIDs, the type library
// and its interface, and the AppID keys. Unregistration removes exactly these keys (the
// "AppID" key itself stays).
namespace quillrate {

// E_ACCESSDENIED when a key or value cannot be written.
com::HRESULT RegisterServer(const QString& modulePath);
com::HRESULT UnregisterServer();

}  // namespace quillrate
