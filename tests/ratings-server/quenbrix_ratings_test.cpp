/*
 * Checks the ratings COM object from the outside: through direct interface calls, through
 * late-bound Invoke and GetIDsOfNames, and as the inner part of an aggregate. The fixture creates
 * a fresh object for its tests, so a test starts with nothing loaded and must call Load before
 * ratings can be read or written. Strings go in as Bstr temporaries, or as VARIANTs that invoke()
 * takes over, reverses and clears. ServerCanUnloadNow answers for the whole server, so an object
 * kept alive elsewhere would upset the test that counts objects.
 */
#include "ratings-server/quenbrix_ratings.h"

#include "tests/ratings-server/owned_bstr.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace com;
using namespace quillrate;

namespace {

// A reference that releases itself.
template <typename T>
struct Ref {
    // Stays null when the call that should fill it fails; the destructor allows for that.
    T* p = nullptr;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    // Gives a COM call the address of the raw pointer to fill. A pointer already held is not
    // released first, so fill a Ref only once.
    void** out() { return reinterpret_cast<void**>(&p); }
    T* operator->() const { return p; }
};

QString tempFile(const char* name)
{
    return zv::test::TempEnv::root() + QLatin1Char('/') + QString::fromLatin1(name);
}

// The VARIANT owns the BSTR made here until VariantClear frees it. invoke() clears its arguments,
// so pass one value from text() to a single invoke() only.
VARIANT text(const char* value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocQString(QString::fromUtf8(value));
    return v;
}

VARIANT number(std::int32_t value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Calls Invoke with the arguments in their natural order (reversed for the call).
struct Call {
    HRESULT hr;
    VARIANT result;
    // Index of the refused argument in the reversed array, so 0 is the last argument as the test
    // wrote it.
    UINT argErr;
};

// Named positions belong to the last arguments, the very last one first: with {3, 2} the last
// argument goes to position 3 and the one before it to position 2, while the rest fill positions
// from 0. The arguments are used up by the call; a BSTR in the result is left for the caller to
// clear.
Call invoke(IQuenbrixRatings* object, DISPID id, std::vector<VARIANT> args, std::vector<DISPID> named = {})
{
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params {reversed.data(), named.data(), UINT(reversed.size()), UINT(named.size())};
    Call call {};
    VariantInit(&call.result);
    // No call here has 99 arguments, so a 99 afterwards means that Invoke named no argument, which
    // a start value of 0 could not show.
    call.argErr = 99;
    // DISPATCH_METHOD is passed for the property-like members too, so IsValid and Filename have to
    // answer to a method call.
    call.hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &call.result, nullptr, &call.argErr);
    // The reversed copies share their BSTRs with args, so they are cleared here once and must not
    // be cleared through args as well.
    for (VARIANT& v : reversed)
        VariantClear(&v);
    return call;
}

class QuenbrixRatingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, which uses the object without a
        // null check.
        ASSERT_EQ(CreateQuenbrixRatings(nullptr, IID_IQuenbrixRatings, object.out()), S_OK);
    }
    Ref<IQuenbrixRatings> object;
};

}  // namespace

TEST_F(QuenbrixRatingsTest, MembersBeforeAndAfterLoad)
{
    // Starts at a value other than -2, so the -2 below proves that a failing GetRating still
    // writes its out value.
    std::int32_t rating = 7;
    EXPECT_EQ(object->GetRating(Bstr("a"), Bstr("b"), 1, Bstr("c"), nullptr), E_POINTER);
    EXPECT_EQ(object->GetRating(Bstr("a"), Bstr("b"), 1, Bstr("c"), &rating), E_FAIL);
    EXPECT_EQ(rating, -2);
    EXPECT_EQ(object->SetRating(Bstr("a"), Bstr("b"), 1, Bstr("c"), 1), E_FAIL);
    BSTR nodes = nullptr;
    EXPECT_EQ(object->GetNodes(Bstr(""), Bstr(""), Bstr("*"), &nodes), E_FAIL);
    BSTR name = nullptr;
    EXPECT_EQ(object->get_Filename(&name), S_FALSE);
    EXPECT_EQ(SysStringLen(name), 0u);
    SysFreeString(name);
    // Starts at 5 to show that the call writes it. A valid object answers 1 further down, not
    // COM's usual VARIANT_TRUE, which is -1, so callers should compare with 0.
    VARIANT_BOOL valid = 5;
    EXPECT_EQ(object->get_IsValid(&valid), S_OK);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(object->Load(nullptr), E_INVALIDARG);

    const QString a = tempFile("a.xml");
    ASSERT_EQ(object->Load(Bstr(a.toUtf8().constData())), S_OK);
    EXPECT_EQ(object->get_IsValid(&valid), S_OK);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(object->get_Filename(&name), S_OK);
    EXPECT_EQ(QStringFromBSTR(name), a);
    SysFreeString(name);
    EXPECT_EQ(object->SetRating(Bstr("Band"), Bstr("Hits"), 3, Bstr("Intro"), 2), S_OK);
    EXPECT_EQ(object->GetRating(Bstr("BAND"), Bstr("hits"), 3, Bstr("INTRO"), &rating), S_OK);
    EXPECT_EQ(rating, 2);
    // Track 0 with an empty song asks for the album's own rating. Rating the song "Intro" gave the
    // album none, hence S_FALSE and -2.
    EXPECT_EQ(object->GetRating(Bstr("Band"), Bstr("Hits"), 0, Bstr(""), &rating), S_FALSE);
    EXPECT_EQ(rating, -2);
    EXPECT_EQ(object->GetNodes(Bstr("Band"), Bstr(""), Bstr("Album"), &nodes), S_OK);
    EXPECT_EQ(QStringFromBSTR(nodes), QStringLiteral("Hits\n"));
    SysFreeString(nodes);
    // The string was just freed; with the pointer reset, the null below shows that S_FALSE hands
    // out nothing to free.
    nodes = nullptr;
    EXPECT_EQ(object->GetNodes(Bstr("Nobody"), Bstr(""), Bstr("Album"), &nodes), S_FALSE);
    EXPECT_EQ(nodes, nullptr);

    // Save with no name writes the loaded file; with a name, that file becomes the object's.
    ASSERT_EQ(object->Save(Bstr("")), S_OK);
    EXPECT_TRUE(QFile(a).exists());
    const QString b = tempFile("b.xml");
    ASSERT_EQ(object->Save(Bstr(b.toUtf8().constData())), S_OK);
    EXPECT_TRUE(QFile(b).exists());
    EXPECT_EQ(object->get_Filename(&name), S_OK);
    EXPECT_EQ(QStringFromBSTR(name), b);
    SysFreeString(name);

    // A malformed file leaves the object invalid.
    const QString bad = tempFile("bad.xml");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><XML><Ratings>");
    file.close();
    // S_FALSE is a success code, so SUCCEEDED would not notice a malformed file; a caller has to
    // compare with S_OK or ask get_IsValid.
    EXPECT_EQ(object->Load(Bstr(bad.toUtf8().constData())), S_FALSE);
    EXPECT_EQ(object->get_IsValid(&valid), S_OK);
    EXPECT_EQ(valid, 0);
}

TEST_F(QuenbrixRatingsTest, AnswersItsInterfaces)
{
    for (const IID& iid : {IID_IUnknown, IID_IDispatch, IID_IQuenbrixRatings, IID_ISupportErrorInfo}) {
        Ref<IUnknown> other;
        EXPECT_EQ(object->QueryInterface(iid, other.out()), S_OK);
        EXPECT_NE(other.p, nullptr);
    }
    Ref<IUnknown> none;
    // COM wants the out pointer null when an interface is refused; the destructor of Ref would
    // otherwise release a stray pointer.
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, none.out()), E_NOINTERFACE);
    EXPECT_EQ(none.p, nullptr);
    Ref<ISupportErrorInfo> errors;
    ASSERT_EQ(object->QueryInterface(IID_ISupportErrorInfo, errors.out()), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IQuenbrixRatings), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    // The object offers no type information: the count is 0, an index other than 0 is a bad index,
    // and index 0 fails without touching the null pointer. Late-bound callers depend on
    // GetIDsOfNames instead.
    UINT count = 9;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(object->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    EXPECT_TRUE(FAILED(object->GetTypeInfo(0, 0, &info)));
    EXPECT_EQ(info, nullptr);
}

// Uses no fixture, because the fixture's object would be alive all along and the first
// ServerCanUnloadNow would answer S_FALSE.
TEST(QuenbrixRatings, CanBeAggregatedAndCountsItsObjects)
{
    // A minimal outer object that forwards nothing but owns the inner one.
    struct Outer final : IUnknown {
        IUnknown* inner = nullptr;
        // Starts with the test's own reference. The object lives on the stack, so Release only
        // counts and deletes nothing.
        ULONG refs = 1;
        // Answers IUnknown with itself, which makes the outer object the identity of the whole,
        // and asks the inner object for everything else.
        HRESULT QueryInterface(const IID& riid, void** ppv) override
        {
            if (riid == IID_IUnknown) {
                *ppv = this;
                AddRef();
                return S_OK;
            }
            return inner->QueryInterface(riid, ppv);
        }
        ULONG AddRef() override { return ++refs; }
        ULONG Release() override { return --refs; }
    } outer;

    EXPECT_EQ(ServerCanUnloadNow(), S_OK);
    void* refused = nullptr;
    // An aggregate must be created through IUnknown, since that is the one interface the inner
    // object does not pass on to the outer one; any other request is refused.
    EXPECT_EQ(CreateQuenbrixRatings(&outer, IID_IQuenbrixRatings, &refused), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);
    ASSERT_EQ(CreateQuenbrixRatings(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
    EXPECT_EQ(ServerCanUnloadNow(), S_FALSE);
    IQuenbrixRatings* ratings = nullptr;
    ASSERT_EQ(outer.QueryInterface(IID_IQuenbrixRatings, reinterpret_cast<void**>(&ratings)), S_OK);
    EXPECT_EQ(outer.refs, 2u);  // the inner object's interfaces count on the outer one
    IUnknown* identity = nullptr;
    // The inner interface sends this request to the outer object, which raises refs from 2 to 3.
    // The two releases after it bring refs back to 1.
    ASSERT_EQ(ratings->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    identity->Release();
    ratings->Release();
    EXPECT_EQ(outer.refs, 1u);
    // The inner IUnknown keeps a count of its own, here the single reference from its creation.
    // Dropping it gives 0, and the server may unload again.
    EXPECT_EQ(outer.inner->Release(), 0u);
    EXPECT_EQ(ServerCanUnloadNow(), S_OK);

    IClassFactory* factory = QuenbrixRatingsFactory();
    // A lock holds the server in memory although no ratings object exists.
    factory->LockServer(1);
    EXPECT_EQ(ServerCanUnloadNow(), S_FALSE);
    factory->LockServer(0);
    EXPECT_EQ(ServerCanUnloadNow(), S_OK);
}

TEST_F(QuenbrixRatingsTest, GetIDsOfNamesUsesItsTable)
{
    // Members and parameters share one table, searched without regard to case, so an id is not
    // unique: 2 is the member "save" but also the parameters "Track" and "Query".
    const struct {
        const char16_t* name;
        HRESULT hr;
        DISPID id;
    } cases[] = {
        {u"Filename", S_OK, 0},
        {u"LOAD", S_OK, 1},
        {u"save", S_OK, 2},
        {u"get_Filename", S_OK, 3},
        {u"IsValid", S_OK, 4},
        {u"get_isvalid", S_OK, 4},
        {u"Artist", S_OK, 0},
        {u"Album", S_OK, 1},
        {u"Track", S_OK, 2},
        {u"Song", S_OK, 3},
        {u"Rating", S_OK, 4},
        {u"GetRating", S_OK, 5},
        {u"SetRating", S_OK, 6},
        {u"Query", S_OK, 2},
        {u"pResult", S_OK, 3},
        {u"GetNodes", S_OK, 7},
        {u"pVal", S_OK, 0},
        {u"Delete", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {u"", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        LPOLESTR name = const_cast<LPOLESTR>(c.name);
        // Starts at 1234 to show that an unknown name also writes the id, as DISPID_UNKNOWN.
        DISPID id = 1234;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), c.hr);
        EXPECT_EQ(id, c.id);
    }
    LPOLESTR names[]
        = {const_cast<LPOLESTR>(u"GetRating"), const_cast<LPOLESTR>(u"Nope"), const_cast<LPOLESTR>(u"Track")};
    DISPID ids[3] = {};
    // One unknown name fails the whole call, yet the names around it still get their ids.
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(ids[2], 2);
}

TEST_F(QuenbrixRatingsTest, LateBoundCalls)
{
    const QByteArray file = tempFile("late.xml").toUtf8();
    Call load = invoke(object.p, DISPID_Load, {text(file.constData())});
    EXPECT_EQ(load.hr, S_OK);
    EXPECT_EQ(load.result.vt, VT_EMPTY);

    // The track comes as the text "3" and must be converted to a number; the lookup below passes
    // it as the double 3.0 and has to reach the same song.
    Call set = invoke(object.p, DISPID_SetRating,
                      {text("Band"), text("Hits"), text("3"), text("Intro"), number(2)});
    EXPECT_EQ(set.hr, S_OK);

    VARIANT track;
    VariantInit(&track);
    track.vt = VT_R8;
    track.dblVal = 3.0;
    Call get = invoke(object.p, DISPID_GetRating, {text("band"), text("hits"), track, text("intro")});
    EXPECT_EQ(get.hr, S_OK);
    EXPECT_EQ(get.result.vt, VT_I4);
    EXPECT_EQ(get.result.lVal, 2);

    // Song and Track passed by name (rgvarg holds the named ones first: Song, then Track).
    Call named
        = invoke(object.p, DISPID_GetRating, {text("Band"), text("Hits"), number(3), text("Intro")}, {3, 2});
    EXPECT_EQ(named.hr, S_OK);
    EXPECT_EQ(named.result.lVal, 2);
    // No song is called "Unknown", so only the track can find the rating: this proves that the 3
    // arrived as Track and not as Song.
    Call byTrack = invoke(object.p, DISPID_GetRating,
                          {text("Band"), text("Hits"), number(3), text("Unknown")}, {3, 2});
    EXPECT_EQ(byTrack.hr, S_OK);
    EXPECT_EQ(byTrack.result.lVal, 2);
    Call collision
        = invoke(object.p, DISPID_GetRating, {text("Band"), text("Hits"), text("Intro"), number(3)}, {2});
    // Three arguments without a name fill positions 0 to 2, so "Intro" already holds position 2
    // when the named 3 claims it.
    EXPECT_EQ(collision.hr, DISP_E_PARAMNOTFOUND);

    Call valid = invoke(object.p, DISPID_IsValid, {});
    EXPECT_EQ(valid.hr, S_OK);
    EXPECT_EQ(valid.result.vt, VT_BOOL);
    EXPECT_EQ(valid.result.boolVal, 1);

    Call name = invoke(object.p, DISPID_Filename, {});
    EXPECT_EQ(name.hr, S_OK);
    EXPECT_EQ(name.result.vt, VT_BSTR);
    EXPECT_EQ(QStringFromBSTR(name.result.bstrVal), QString::fromUtf8(file));
    // The caller owns a string returned in the result and frees it by clearing the VARIANT.
    VariantClear(&name.result);

    Call nodes = invoke(object.p, DISPID_GetNodes, {text("Band"), text(""), text("Album")});
    EXPECT_EQ(nodes.hr, S_OK);
    EXPECT_EQ(nodes.result.vt, VT_BSTR);
    EXPECT_EQ(QStringFromBSTR(nodes.result.bstrVal), QStringLiteral("Hits\n"));
    VariantClear(&nodes.result);

    Call save = invoke(object.p, DISPID_Save, {text("")});
    EXPECT_EQ(save.hr, S_OK);
}

TEST_F(QuenbrixRatingsTest, LateBoundErrors)
{
    VARIANT nullValue;
    VariantInit(&nullValue);
    nullValue.vt = VT_NULL;
    // Expected argErr values are indexes into the reversed array, and 99 means untouched. Six
    // arguments fail on their count even for the unknown member 42, so that check comes before the
    // member lookup. In the last case "y" at index 0 takes position 1, and "x" at index 1 is the
    // one refused.
    const struct {
        const char* what;
        DISPID id;
        std::vector<VARIANT> args;
        std::vector<DISPID> named;
        HRESULT hr;
        UINT argErr;
    } cases[] = {
        {"GetRating with three arguments",
         DISPID_GetRating,
         {text("a"), text("b"), number(1)},
         {},
         DISP_E_BADPARAMCOUNT,
         99},
        {"six arguments",
         DISPID_SetRating,
         {number(1), number(1), number(1), number(1), number(1), number(1)},
         {},
         DISP_E_BADPARAMCOUNT,
         99},
        {"six arguments to an unknown member",
         42,
         {number(1), number(1), number(1), number(1), number(1), number(1)},
         {},
         DISP_E_BADPARAMCOUNT,
         99},
        {"unknown member", 8, {}, {}, DISP_E_MEMBERNOTFOUND, 99},
        {"member 0", 0, {}, {}, DISP_E_MEMBERNOTFOUND, 99},
        {"Load without its name", DISPID_Load, {}, {}, DISP_E_BADPARAMCOUNT, 99},
        {"IsValid with an argument", DISPID_IsValid, {number(1)}, {}, DISP_E_BADPARAMCOUNT, 99},
        // rgvarg holds the last argument first: Track is index 1 of four.
        {"non-numeric Track",
         DISPID_GetRating,
         {text("a"), text("b"), text("three"), text("c")},
         {},
         DISP_E_TYPEMISMATCH,
         1},
        {"null Rating",
         DISPID_SetRating,
         {text("a"), text("b"), number(1), text("c"), nullValue},
         {},
         DISP_E_TYPEMISMATCH,
         0},
        {"named position out of range", DISPID_Load, {text("x")}, {1}, DISP_E_PARAMNOTFOUND, 0},
        {"negative named position", DISPID_Load, {text("x")}, {-3}, DISP_E_PARAMNOTFOUND, 0},
        {"two arguments for one position",
         DISPID_Save,
         {text("x"), text("y")},
         {1, 1},
         DISP_E_PARAMNOTFOUND,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The copies passed on share their BSTRs with the table, and invoke() frees them, so a row
        // can be run only once.
        Call call = invoke(object.p, c.id, c.args, c.named);
        EXPECT_EQ(call.hr, c.hr);
        EXPECT_EQ(call.argErr, c.argErr);
        VariantClear(&call.result);
    }
    // Calls that pass the checks reach the member, which refuses an unloaded object.
    Call get = invoke(object.p, DISPID_GetRating, {text("a"), text("b"), number(1), text("c")});
    EXPECT_EQ(get.hr, E_FAIL);
    // The result is filled even though the call fails: -2, the value for no rating.
    EXPECT_EQ(get.result.vt, VT_I4);
    EXPECT_EQ(get.result.lVal, -2);
    // Missing DISPPARAMS are refused even for a member that takes no arguments.
    EXPECT_EQ(
        object->Invoke(DISPID_IsValid, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr),
        E_INVALIDARG);
}
