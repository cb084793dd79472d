#pragma once

#include "ratings-server/quenbrix_ratings_interface.h"

// The server's creatable class CQuenbrixRatings and its class factory. Each object owns one
// ratings document; the members take no lock, so one object is used by one thread at a time.
// Objects can be aggregated. Nothing is saved when an object is released.
namespace quillrate {

// Creates an object (inside the aggregate of outer when given, which then must ask for
// IID_IUnknown) and answers the interface riid with one reference.
com::HRESULT CreateQuenbrixRatings(com::IUnknown* outer, const com::IID& riid, void** ppv);

// The class factory of CQuenbrixRatings (a static object); each reference held on it, and each
// LockServer(true), keeps the module loaded.
com::IClassFactory* QuenbrixRatingsFactory();

// S_OK when no object, factory reference or server lock is alive, else S_FALSE.
com::HRESULT ServerCanUnloadNow();

}  // namespace quillrate
