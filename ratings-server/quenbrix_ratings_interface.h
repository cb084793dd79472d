#pragma once

#include "platform/com/variant.h"

// The ratings server's class and interface as its clients bind to them: the identifiers of
// the type library "Quillrate2" and the dual interface IQuenbrixRatings, whose members follow
// IDispatch's seven slots in this order (dispids 1 to 7).
namespace quillrate {

extern const com::GUID LIBID_Quillrate2;  // {8CB4F515-EE7C-4F0C-B87E-315D920365FE}
extern const com::IID IID_IQuenbrixRatings;  // {69DD4396-D682-4BF3-86A3-15326840F56E}
extern const com::CLSID CLSID_CQuenbrixRatings;  // {0AFC4538-4D99-4915-A976-8AD51F4D4EB7}
extern const char kProgId[];  // "Quillrate2.QuenbrixRatings.1"
extern const char kVersionIndependentProgId[];  // "Quillrate2.QuenbrixRatings"

enum QuenbrixRatingsDispId : com::DISPID {
    DISPID_Load = 1,
    DISPID_Save = 2,
    DISPID_Filename = 3,
    DISPID_IsValid = 4,
    DISPID_GetRating = 5,
    DISPID_SetRating = 6,
    DISPID_GetNodes = 7,
};

class IQuenbrixRatings : public com::IDispatch {
public:
    virtual com::HRESULT Load(com::BSTR Filename) = 0;
    virtual com::HRESULT Save(com::BSTR Filename) = 0;
    // A new BSTR the caller frees.
    virtual com::HRESULT get_Filename(com::BSTR* pVal) = 0;
    // 1 when a ratings file is loaded, 0 otherwise.
    virtual com::HRESULT get_IsValid(com::VARIANT_BOOL* pVal) = 0;
    virtual com::HRESULT GetRating(com::BSTR Artist, com::BSTR Album, std::int32_t Track, com::BSTR Song,
                                   std::int32_t* Rating)
        = 0;
    virtual com::HRESULT SetRating(com::BSTR Artist, com::BSTR Album, std::int32_t Track, com::BSTR Song,
                                   std::int32_t Rating)
        = 0;
    // A new BSTR the caller frees; untouched when the result is not S_OK.
    virtual com::HRESULT GetNodes(com::BSTR Artist, com::BSTR Album, com::BSTR Query, com::BSTR* pResult) = 0;

protected:
    ~IQuenbrixRatings() = default;
};

}  // namespace quillrate
