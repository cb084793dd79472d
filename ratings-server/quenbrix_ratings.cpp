/*
 * Serves one COM class to clients that call its vtable and to those that go through IDispatch. The
 * static factory has CreateQuenbrixRatings build an object; Invoke converts a late-bound call's
 * arguments and runs the same members a vtable client calls directly, and these turn each BSTR
 * into a QString and pass the work to the object's own RatingsDocument. An inner unknown holds the
 * reference count, so an object can also live inside an aggregate. Two module-wide counters, for
 * live objects and for locks, decide whether the module may be unloaded.
 */
#include "ratings-server/quenbrix_ratings.h"

#include "ratings-server/ratings_document.h"

#include <array>
#include <atomic>
#include <cstring>
#include <new>

using namespace com;

namespace quillrate {

const GUID LIBID_Quillrate2 = MakeGUID("{8CB4F515-EE7C-4F0C-B87E-315D920365FE}");
const IID IID_IQuenbrixRatings = MakeGUID("{69DD4396-D682-4BF3-86A3-15326840F56E}");
const CLSID CLSID_CQuenbrixRatings = MakeGUID("{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}");
const char kProgId[] = "Quillrate2.QuenbrixRatings.1";
const char kVersionIndependentProgId[] = "Quillrate2.QuenbrixRatings";

namespace {

std::atomic<long> gObjects {0};
std::atomic<long> gLocks {0};

// Names of GetIDsOfNames in their order: the first match gives the id, so "Filename" is 0.
struct NameId {
    const char16_t* name;
    DISPID id;
};
// Members and parameters share this one list. A parameter's id is its position in its member's
// argument list, the number map expects for a named argument: Artist 0, Album 1, Track 2, Song 3,
// Rating 4.
constexpr std::array<NameId, 18> kNames = {{
    {u"Filename", 0},
    {u"Load", 1},
    {u"Save", 2},
    {u"Filename", 3},
    {u"pVal", 0},
    {u"get_Filename", 3},
    {u"IsValid", 4},
    {u"get_IsValid", 4},
    {u"Artist", 0},
    {u"Album", 1},
    {u"Track", 2},
    {u"Song", 3},
    {u"Rating", 4},
    {u"GetRating", 5},
    {u"SetRating", 6},
    {u"Query", 2},
    {u"pResult", 3},
    {u"GetNodes", 7},
}};

// The length of the longest signature, SetRating's. It sizes the arrays of Arguments, so Invoke
// must compare cArgs with it before map writes to them.
constexpr UINT kMaxArguments = 5;

// Converted arguments of one Invoke call; frees its texts.
class Arguments {
public:
    // Also runs when a conversion failed halfway. The constructor has initialised every slot, so
    // clearing one that was not filled does nothing.
    ~Arguments()
    {
        for (VARIANT& value : values_)
            VariantClear(&value);
    }
    Arguments()
    {
        for (VARIANT& value : values_)
            VariantInit(&value);
    }
    // A copy would hold the same BSTR pointers and free them a second time.
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Places every argument at its position; named arguments carry theirs.
    HRESULT map(const DISPPARAMS& params, UINT* argErr)
    {
        // The arguments arrive in reverse order, with the named ones in front. Of four arguments
        // with one named, positions 0, 1 and 2 come from indexes 3, 2 and 1, and index 0 is left
        // for the named one.
        const UINT positional = params.cArgs - params.cNamedArgs;
        for (UINT i = 0; i < positional; ++i)
            source_[i] = params.cArgs - 1 - i;
        for (UINT j = 0; j < params.cNamedArgs; ++j) {
            const DISPID position = params.rgdispidNamedArgs[j];
            // A named argument may fill only a position that no positional and no earlier named
            // argument holds. When all pass, each position below cArgs has exactly one source, so
            // convert meets no slot left at its initial 0.
            if (position < 0 || UINT(position) >= params.cArgs || UINT(position) < positional
                || taken(params, UINT(position), j)) {
                if (argErr)
                    *argErr = j;
                return DISP_E_PARAMNOTFOUND;
            }
            source_[position] = j;
        }
        // Only the pointer is kept: params must outlive every later convert call.
        params_ = &params;
        return S_OK;
    }

    // Converts the argument at position to vt.
    HRESULT convert(UINT position, VARTYPE vt, UINT* argErr)
    {
        const UINT index = source_[position];
        // The converted value goes into a slot of this object, so the caller's argument stays as
        // it was. On failure the caller learns the index in its own array, not the position.
        if (FAILED(VariantChangeType(&values_[position], &params_->rgvarg[index], 0, vt))) {
            if (argErr)
                *argErr = index;
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    }

    // Reads a union member, as number does: valid only after convert has brought that position to
    // the matching type.
    BSTR text(UINT position) const { return values_[position].bstrVal; }
    std::int32_t number(UINT position) const { return values_[position].lVal; }

private:
    bool taken(const DISPPARAMS& params, UINT position, UINT before) const
    {
        for (UINT k = 0; k < before; ++k)
            if (UINT(params.rgdispidNamedArgs[k]) == position)
                return true;
        return false;
    }

    const DISPPARAMS* params_ = nullptr;
    std::array<UINT, kMaxArguments> source_ {};
    std::array<VARIANT, kMaxArguments> values_ {};
};

class CQuenbrixRatings final : public IQuenbrixRatings, public ISupportErrorInfo {
public:
    // Without an outer unknown the object controls itself through inner_, so the delegating
    // methods need no second path. The pointer to an outer object is not counted, since a counted
    // one would form a cycle that keeps both alive.
    explicit CQuenbrixRatings(IUnknown* outer) : inner_(this), outer_(outer ? outer : &inner_) { ++gObjects; }
    CQuenbrixRatings(const CQuenbrixRatings&) = delete;
    CQuenbrixRatings& operator=(const CQuenbrixRatings&) = delete;

    IUnknown* inner() { return &inner_; }

    // IUnknown, delegated to the controlling unknown.
    HRESULT QueryInterface(const IID& riid, void** ppv) override { return outer_->QueryInterface(riid, ppv); }
    ULONG AddRef() override { return outer_->AddRef(); }
    ULONG Release() override { return outer_->Release(); }

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;  // no type information is built into this server
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = nullptr;
        return iTInfo != 0 ? DISP_E_BADINDEX : TYPE_E_CANTLOADLIBRARY;
    }
    HRESULT GetIDsOfNames(const IID&, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, const IID&, LCID, WORD, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                   EXCEPINFO*, UINT* puArgErr) override;

    // IQuenbrixRatings
    HRESULT Load(BSTR Filename) override { return document_.LoadFile(QStringFromBSTR(Filename)); }
    HRESULT Save(BSTR Filename) override { return document_.SaveFile(QStringFromBSTR(Filename)); }
    HRESULT get_Filename(BSTR* pVal) override
    {
        if (!pVal)
            return E_POINTER;
        *pVal = SysAllocQString(document_.FileName());
        if (!*pVal)
            return E_OUTOFMEMORY;
        // The string has been allocated in both cases, so the caller must free it after S_FALSE
        // too.
        return document_.IsLoaded() ? S_OK : S_FALSE;
    }
    HRESULT get_IsValid(VARIANT_BOOL* pVal) override
    {
        if (!pVal)
            return E_POINTER;
        *pVal = document_.IsLoaded() ? 1 : 0;  // 1, not VARIANT_TRUE: clients compare with 1
        return S_OK;
    }
    HRESULT GetRating(BSTR Artist, BSTR Album, std::int32_t Track, BSTR Song, std::int32_t* Rating) override
    {
        if (!Rating)
            return E_POINTER;
        *Rating = -2;
        // Rating already holds -2 here, so a client that ignores the result does not read a stale
        // number.
        if (!document_.IsLoaded())
            return E_FAIL;
        int rating = -2;
        const HRESULT hr = document_.GetRating(QStringFromBSTR(Artist), QStringFromBSTR(Album), Track,
                                               QStringFromBSTR(Song), &rating);
        *Rating = rating;
        return hr;
    }
    HRESULT SetRating(BSTR Artist, BSTR Album, std::int32_t Track, BSTR Song, std::int32_t Rating) override
    {
        if (!document_.IsLoaded())
            return E_FAIL;
        return document_.SetRating(QStringFromBSTR(Artist), QStringFromBSTR(Album), Track,
                                   QStringFromBSTR(Song), Rating);
    }
    HRESULT GetNodes(BSTR Artist, BSTR Album, BSTR Query, BSTR* pResult) override
    {
        if (!pResult)
            return E_POINTER;
        if (!document_.IsLoaded())
            return E_FAIL;
        QString text;
        const HRESULT hr = document_.GetNodes(QStringFromBSTR(Artist), QStringFromBSTR(Album),
                                              QStringFromBSTR(Query), &text);
        // S_FALSE passes a FAILED test, hence the exact comparison: an unknown artist or a query
        // that cannot run must leave pResult untouched.
        if (hr != S_OK)
            return hr;
        *pResult = SysAllocQString(text);
        return *pResult ? S_OK : E_OUTOFMEMORY;
    }

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(const IID& riid) override
    {
        return riid == IID_IQuenbrixRatings ? S_OK : S_FALSE;
    }

private:
    // The object's own, non-delegating unknown: the identity of the object (or of its part
    // in an aggregate) and the owner of its reference count.
    class Inner final : public IUnknown {
    public:
        explicit Inner(CQuenbrixRatings* owner) : owner_(owner) {}
        HRESULT QueryInterface(const IID& riid, void** ppv) override
        {
            if (!ppv)
                return E_POINTER;
            if (riid == IID_IUnknown)
                *ppv = static_cast<IUnknown*>(this);
            else if (riid == IID_IDispatch || riid == IID_IQuenbrixRatings)
                *ppv = static_cast<IQuenbrixRatings*>(owner_);
            else if (riid == IID_ISupportErrorInfo)
                *ppv = static_cast<ISupportErrorInfo*>(owner_);
            else {
                *ppv = nullptr;
                return E_NOINTERFACE;
            }
            // Counted through the pointer handed out: for IUnknown that is refs_, for the other
            // interfaces it is outer_, which in an aggregate means the outer object's count.
            static_cast<IUnknown*>(*ppv)->AddRef();
            return S_OK;
        }
        ULONG AddRef() override { return ++refs_; }
        ULONG Release() override
        {
            // The count is kept in a local because deleting the owner also destroys this member of
            // it; refs_ must not be read afterwards.
            const ULONG left = --refs_;
            if (left == 0)
                delete owner_;
            return left;
        }

    private:
        CQuenbrixRatings* owner_;
        // Starts with the creation reference, which CreateQuenbrixRatings gives back.
        std::atomic<ULONG> refs_ {1};
    };

    // Private, so code outside the class cannot delete an object past its reference count.
    ~CQuenbrixRatings() { --gObjects; }

    Inner inner_;
    IUnknown* outer_;
    RatingsDocument document_;
};

HRESULT CQuenbrixRatings::GetIDsOfNames(const IID&, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (cNames > 0 && (!rgszNames || !rgDispId))
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    // An unknown name does not end the loop: GetRating followed by a name not in the list gives 5
    // and DISPID_UNKNOWN, with DISP_E_UNKNOWNNAME for the whole call.
    for (UINT i = 0; i < cNames; ++i) {
        const QString name = QString::fromUtf16(rgszNames[i]);
        rgDispId[i] = DISPID_UNKNOWN;
        for (const NameId& entry : kNames)
            if (name.compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0) {
                rgDispId[i] = entry.id;
                break;
            }
        if (rgDispId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// The kind of call is ignored, so reading a property and calling it as a method do the same. What
// a vtable client receives through the last out parameter goes to pVarResult here.
HRESULT CQuenbrixRatings::Invoke(DISPID dispIdMember, const IID&, LCID, WORD, DISPPARAMS* pDispParams,
                                 VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr)
{
    // More named arguments than arguments would make the unsigned subtraction in map wrap around.
    if (!pDispParams || pDispParams->cNamedArgs > pDispParams->cArgs
        || (pDispParams->cArgs > 0 && !pDispParams->rgvarg)
        || (pDispParams->cNamedArgs > 0 && !pDispParams->rgdispidNamedArgs))
        return E_INVALIDARG;
    if (pDispParams->cArgs > kMaxArguments)
        return DISP_E_BADPARAMCOUNT;
    Arguments args;
    if (const HRESULT hr = args.map(*pDispParams, puArgErr); FAILED(hr))
        return hr;

    // Declared parameter types per dispid 1..7 ('s' BSTR, 'l' long).
    static const char* const kSignatures[] = {"s", "s", "", "", "ssls", "sslsl", "sss"};
    // Also bounds the index into kSignatures, whose first entry belongs to dispid 1.
    if (dispIdMember < DISPID_Load || dispIdMember > DISPID_GetNodes)
        return DISP_E_MEMBERNOTFOUND;
    const char* signature = kSignatures[dispIdMember - 1];
    // The count must match exactly; there are no optional arguments.
    if (std::strlen(signature) != pDispParams->cArgs)
        return DISP_E_BADPARAMCOUNT;
    for (UINT i = 0; signature[i]; ++i)
        if (const HRESULT hr = args.convert(i, signature[i] == 's' ? VT_BSTR : VT_I4, puArgErr); FAILED(hr))
            return hr;

    VARIANT result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    switch (dispIdMember) {
    case DISPID_Load:
        hr = Load(args.text(0));
        break;
    case DISPID_Save:
        hr = Save(args.text(0));
        break;
    // The type is set first and the member writes straight into the variant, which then owns the
    // string.
    case DISPID_Filename:
        result.vt = VT_BSTR;
        result.bstrVal = nullptr;
        hr = get_Filename(&result.bstrVal);
        break;
    case DISPID_IsValid:
        result.vt = VT_BOOL;
        hr = get_IsValid(&result.boolVal);
        break;
    // GetRating stores -2 before it can fail, so the result is a defined number even when the call
    // reports an error.
    case DISPID_GetRating:
        result.vt = VT_I4;
        hr = GetRating(args.text(0), args.text(1), args.number(2), args.text(3), &result.lVal);
        break;
    case DISPID_SetRating:
        hr = SetRating(args.text(0), args.text(1), args.number(2), args.text(3), args.number(4));
        break;
    case DISPID_GetNodes:
        result.vt = VT_BSTR;
        // GetNodes leaves its out parameter alone unless it succeeds; this null is then what the
        // caller receives.
        result.bstrVal = nullptr;
        hr = GetNodes(args.text(0), args.text(1), args.text(2), &result.bstrVal);
        break;
    }
    // The plain copy moves ownership of a BSTR to the caller, so result must not be cleared on
    // that path. Without a receiver it is cleared here, or the string would leak.
    if (pVarResult) {
        VariantClear(pVarResult);
        *pVarResult = result;
    } else {
        VariantClear(&result);
    }
    return hr;
}

class QuenbrixRatingsClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The static factory is not deleted, so it needs no count of its own; its references go to
    // gLocks and keep the module loaded.
    ULONG AddRef() override { return ULONG(++gLocks); }
    ULONG Release() override { return ULONG(--gLocks); }
    HRESULT CreateInstance(IUnknown* pUnkOuter, const IID& riid, void** ppv) override
    {
        return CreateQuenbrixRatings(pUnkOuter, riid, ppv);
    }
    HRESULT LockServer(BOOL fLock) override
    {
        if (fLock)
            ++gLocks;
        else
            --gLocks;
        return S_OK;
    }
};

}  // namespace

HRESULT CreateQuenbrixRatings(IUnknown* outer, const IID& riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The outer object needs the inner unknown to control this one's lifetime; any other interface
    // would send its references back to the outer object.
    if (outer && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) CQuenbrixRatings(outer);
    if (!object)
        return E_OUTOFMEMORY;
    IUnknown* inner = object->inner();
    // With a supported riid the count rises from 1 to 2 and falls back to 1 below, the caller's
    // reference. A refused riid leaves it at 1, so the release brings it to 0.
    const HRESULT hr = inner->QueryInterface(riid, ppv);
    inner->Release();  // the creation reference; frees the object when the query failed
    return hr;
}

IClassFactory* QuenbrixRatingsFactory()
{
    static QuenbrixRatingsClassFactory factory;
    return &factory;
}

HRESULT ServerCanUnloadNow()
{
    return gObjects == 0 && gLocks == 0 ? S_OK : S_FALSE;
}

}  // namespace quillrate
