// The server as its clients meet it: registered by the library itself, created only through
// the registry (by class id and by ProgID), loading, rating, saving and reloading.
#include "platform/com/com_runtime.h"
#include "platform/registry/registry.h"
#include "ratings-server/quenbrix_ratings_interface.h"

#include "tests/ratings-server/owned_bstr.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_env.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace com;
using namespace quillrate;

namespace {

// Reads one value below HKEY_CLASSES_ROOT, with an empty value name selecting the key's default
// value. A key that cannot be opened gives "<missing>", so an absent key shows up in a failed
// comparison as something other than an empty value.
QString classesDefault(const QString& key, const QString& value = QString())
{
    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
    return reg.OpenKeyReadOnly(key) ? reg.ReadString(value) : QStringLiteral("<missing>");
}

// A key that cannot be opened and a key without subkeys both give an empty list. The checks after
// unregistering therefore need the listing of the root to show that the parent keys still exist.
QStringList subKeys(const QString& key)
{
    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
    return reg.OpenKeyReadOnly(key) ? reg.GetKeyNames() : QStringList();
}

}  // namespace

TEST(QuillrateServer, RegistersAndIsCreatedThroughTheRegistry)
{
    // Made absolute because the InprocServer32 row below expects the full path of the library.
    const QString library = QFileInfo(zv::test::programPath("Quillrate2")).absoluteFilePath();
    // RTLD_NOW makes an unresolved symbol fail here rather than in a later call, and RTLD_LOCAL
    // keeps the library's symbols out of the global scope, so the entry points are fetched with
    // dlsym.
    void* module
        = ::dlopen(QFile::encodeName(zv::test::programPath("Quillrate2")).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto registerServer = reinterpret_cast<DllRegisterServerFunc>(::dlsym(module, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<DllRegisterServerFunc>(::dlsym(module, "DllUnregisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    EXPECT_NE(::dlsym(module, "DllCanUnloadNow"), nullptr);
    // The mangled name of quillrate::RegisterServer(const QString&), a C++ function that must not
    // be visible from outside.
    EXPECT_EQ(::dlsym(module, "_ZN9quillrate14RegisterServerERK7QString"),
              nullptr);  // nothing else leaks out

    // Everything below depends on the keys written here, so a failure ends the test.
    ASSERT_EQ(registerServer(), S_OK);
    const QString clsidKey = QStringLiteral("CLSID\\{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}");
    const QString libid = QStringLiteral("{8CB4F515-EE7C-4F0C-B87E-315D920365FE}");
    // Each row holds a key, a value name and the expected data; an empty value name means the
    // key's default value.
    const struct {
        QString key;
        QString value;
        QString expected;
    } keys[] = {
        {clsidKey, QString(), QStringLiteral("CQuenbrixRatings Object")},
        {clsidKey, QStringLiteral("AppID"), libid},
        {clsidKey + QStringLiteral("\\InprocServer32"), QString(), library},
        {clsidKey + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
         QStringLiteral("both")},
        {clsidKey + QStringLiteral("\\ProgID"), QString(), QStringLiteral("Quillrate2.QuenbrixRatings.1")},
        {clsidKey + QStringLiteral("\\VersionIndependentProgID"), QString(),
         QStringLiteral("Quillrate2.QuenbrixRatings")},
        {clsidKey + QStringLiteral("\\TypeLib"), QString(), libid},
        {QStringLiteral("Quillrate2.QuenbrixRatings.1\\CLSID"), QString(),
         QStringLiteral("{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}")},
        {QStringLiteral("Quillrate2.QuenbrixRatings\\CLSID"), QString(),
         QStringLiteral("{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}")},
        {QStringLiteral("Quillrate2.QuenbrixRatings\\CurVer"), QString(),
         QStringLiteral("Quillrate2.QuenbrixRatings.1")},
        {QStringLiteral("TypeLib\\") + libid + QStringLiteral("\\1.0"), QString(),
         QStringLiteral("Quillrate2 1.0 Type Library")},
        {QStringLiteral("Interface\\{69DD4396-D682-4BF3-86A3-15326840F56E}"), QString(),
         QStringLiteral("IQuenbrixRatings")},
        {QStringLiteral("AppID\\") + libid, QString(), QStringLiteral("Quillrate2")},
        {QStringLiteral("AppID\\Quillrate2.DLL"), QStringLiteral("AppID"), libid},
    };
    // The trace adds the key and value name to a failure, and EXPECT lets the remaining rows run.
    for (const auto& k : keys) {
        SCOPED_TRACE((k.key + QLatin1Char(':') + k.value).toStdString());
        EXPECT_EQ(classesDefault(k.key, k.value), k.expected);
    }

    // Created by class id: a missing file gives the template, ratings are set and saved.
    const QString file = zv::test::TempEnv::root() + QStringLiteral("/Ratings.xml");
    IQuenbrixRatings* first = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_CQuenbrixRatings, nullptr, CLSCTX_INPROC_SERVER, IID_IQuenbrixRatings,
                               reinterpret_cast<void**>(&first)),
              S_OK);
    ASSERT_EQ(first->Load(Bstr(file)), S_OK);
    // No Save has run yet, so the 78 bytes on disk come from Load itself. This needs a temporary
    // root without a Ratings.xml from earlier.
    EXPECT_EQ(QFileInfo(file).size(), 78);
    EXPECT_EQ(first->SetRating(Bstr(QStringLiteral("Band")), Bstr(QStringLiteral("Hits")), 3,
                               Bstr(QStringLiteral("Intro")), 3),
              S_OK);
    // Number 0 with an empty title stores a rating of 1 that is not tied to one title; the lookup
    // of number 7 below relies on it.
    EXPECT_EQ(
        first->SetRating(Bstr(QStringLiteral("Band")), Bstr(QStringLiteral("Hits")), 0, Bstr(QString()), 1),
        S_OK);
    // An empty path writes back to the file given to Load, which is where the second object reads.
    ASSERT_EQ(first->Save(Bstr(QString())), S_OK);
    // Zero means that was the last reference, so the second object can get the ratings only from
    // the file.
    EXPECT_EQ(first->Release(), 0u);

    // Created by ProgID in a second object: the saved ratings are there.
    CLSID clsid {};
    ASSERT_EQ(CLSIDFromProgID(QStringLiteral("Quillrate2.QuenbrixRatings.1"), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_CQuenbrixRatings);
    // Cleared so that the second lookup cannot pass on the result of the first.
    clsid = CLSID {};
    ASSERT_EQ(CLSIDFromProgID(QStringLiteral("Quillrate2.QuenbrixRatings"), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_CQuenbrixRatings);
    IDispatch* second = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&second)),
              S_OK);
    IQuenbrixRatings* ratings = nullptr;
    ASSERT_EQ(second->QueryInterface(IID_IQuenbrixRatings, reinterpret_cast<void**>(&ratings)), S_OK);
    // QueryInterface added its own reference, so the object lives on through ratings alone, and
    // the final Release below can return 0.
    second->Release();
    ASSERT_EQ(ratings->Load(Bstr(file)), S_OK);
    std::int32_t rating = 0;
    // Stored as "Band", "Hits" and "Intro"; the lower-case names must find the same rating of 3.
    EXPECT_EQ(ratings->GetRating(Bstr(QStringLiteral("band")), Bstr(QStringLiteral("hits")), 3,
                                 Bstr(QStringLiteral("intro")), &rating),
              S_OK);
    EXPECT_EQ(rating, 3);
    // Nothing was stored for number 7, so the answer is the 1 set with number 0 for the same
    // "Band" and "Hits".
    EXPECT_EQ(ratings->GetRating(Bstr(QStringLiteral("Band")), Bstr(QStringLiteral("Hits")), 7,
                                 Bstr(QString()), &rating),
              S_OK);
    EXPECT_EQ(rating, 1);
    EXPECT_EQ(ratings->Release(), 0u);

    // Both objects are released by now. The handle from dlopen above keeps the library mapped
    // whatever is freed here, so the unregisterServer pointer stays valid.
    CoFreeUnusedLibraries();
    ASSERT_EQ(unregisterServer(), S_OK);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_CQuenbrixRatings, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Quillrate2.QuenbrixRatings.1"), &clsid), CO_E_CLASSSTRING);
    // Everything written is gone again; the parents and "AppID" itself stay.
    EXPECT_EQ(subKeys(QStringLiteral("CLSID")), QStringList());
    EXPECT_EQ(subKeys(QStringLiteral("TypeLib")), QStringList());
    EXPECT_EQ(subKeys(QStringLiteral("Interface")), QStringList());
    EXPECT_EQ(subKeys(QStringLiteral("AppID")), QStringList());
    // The root must list just these four parents, which also shows that both ProgID keys are gone.
    EXPECT_EQ(subKeys(QString()),
              QStringList({QStringLiteral("AppID"), QStringLiteral("CLSID"), QStringLiteral("Interface"),
                           QStringLiteral("TypeLib")}));
    ::dlclose(module);
}
