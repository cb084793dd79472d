// Libraries opened by name when first needed: a missing library or function fails the call
// and says which, and what needed it.

#include "platform/runtime/runtime_library.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

namespace {

// A Qt message handler is a plain function with no object behind it, so the kept warnings live at
// file level and SetUp empties them for each test.
QStringList gWarnings;

// Other message types are dropped, not passed on to the handler that was there before.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        gWarnings << message;
}

class RuntimeLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        gWarnings.clear();
        // The call returns the handler it replaces, which TearDown puts back so that later tests
        // do not write into this list.
        previous_ = qInstallMessageHandler(keepWarning);
    }
    void TearDown() override { qInstallMessageHandler(previous_); }

private:
    QtMessageHandler previous_ = nullptr;
};

bool mapped(const char* name)
{
    // Linux lists the process's mapped files here; a list that cannot be opened also gives false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

TEST_F(RuntimeLibrary, AMissingLibraryFailsAndSaysWhichAndWhatNeededIt)
{
    TRuntimeLibrary missing("libzv-not-installed.so.7", "The sound device");
    EXPECT_FALSE(missing.Open());
    ASSERT_EQ(gWarnings.size(), 1);
    // Only the start is compared; the text after the colon is left open.
    EXPECT_TRUE(gWarnings[0].startsWith(
        QStringLiteral("The sound device needs libzv-not-installed.so.7, which could not be loaded: ")))
        << gWarnings[0].toStdString();
}

TEST_F(RuntimeLibrary, FunctionsAreBoundByNameAndAMissingOneIsSaid)
{
    TRuntimeLibrary library("libm.so.6", "The test");
    ASSERT_TRUE(library.Open());
    double (*squareRoot)(double) = nullptr;
    ASSERT_TRUE(library.Bind("sqrt", squareRoot));
    // Both 6.25 and 2.5 are exact in binary, so the doubles can be compared for equality.
    EXPECT_EQ(squareRoot(6.25), 2.5);
    // Nothing has been said so far, so the one warning compared at the end comes from the failed
    // Bind.
    EXPECT_TRUE(gWarnings.isEmpty());

    void (*missing)() = nullptr;
    EXPECT_FALSE(library.Bind("zv_no_such_function", missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(gWarnings,
              QStringList {QStringLiteral("The test needs zv_no_such_function from libm.so.6, which "
                                          "does not have it")});
}

struct MathCalls {
    double (*SquareRoot)(double) = nullptr;
    double (*Magnitude)(double) = nullptr;
};
struct MissingLibraryCalls {
    void (*Call)() = nullptr;
};
struct MissingCallCalls {
    double (*SquareRoot)(double) = nullptr;
    void (*Missing)() = nullptr;
};

// A table is bound once for the process; a library or call that is missing leaves none, said
// once however often it is asked for.
TEST_F(RuntimeLibrary, ATableOfCallsIsBoundOnceOrNotAtAll)
{
    const auto bindMath = [](TRuntimeLibrary& library, MathCalls& c) {
        // The second name is bound only if the first succeeded, so true means a full table.
        return library.Bind("sqrt", c.SquareRoot) && library.Bind("fabs", c.Magnitude);
    };
    const MathCalls* math = BoundCalls<MathCalls>("libm.so.6", "The test", bindMath);
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(math->SquareRoot(6.25), 2.5);
    EXPECT_EQ(math->Magnitude(-1.5), 1.5);
    // Comparing addresses shows that the second request gets the same table.
    EXPECT_EQ(BoundCalls<MathCalls>("libm.so.6", "The test", bindMath), math);

    const auto bindMissingLibrary
        = [](TRuntimeLibrary& library, MissingLibraryCalls& c) { return library.Bind("zv_call", c.Call); };
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(BoundCalls<MissingLibraryCalls>("libzv-not-installed.so.7", "The test", bindMissingLibrary),
                  nullptr);
    const auto bindMissingCall = [](TRuntimeLibrary& library, MissingCallCalls& c) {
        // The first name binds and the second fails, so a half-filled table has to come back as
        // null.
        return library.Bind("sqrt", c.SquareRoot) && library.Bind("zv_no_such_function", c.Missing);
    };
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(BoundCalls<MissingCallCalls>("libm.so.6", "The test", bindMissingCall), nullptr);
    // Four failed requests leave two warnings, one for each table type.
    ASSERT_EQ(gWarnings.size(), 2) << gWarnings.join(u'\n').toStdString();
    EXPECT_TRUE(gWarnings[0].startsWith(QStringLiteral("The test needs libzv-not-installed.so.7")));
    EXPECT_EQ(gWarnings[1],
              QStringLiteral("The test needs zv_no_such_function from libm.so.6, which does not have it"));
}

// A library another brought in is found; one nobody loaded stays unloaded, without a word.
TEST_F(RuntimeLibrary, ALoadedLibraryIsFoundAndNoOtherIsLoaded)
{
    void* c = FindLoadedLibrary("libc.so.6");
    EXPECT_NE(c, nullptr);
    if (c)
        ::dlclose(c);
    // The library must not be mapped beforehand, or the null below could not be expected; the same
    // check afterwards shows that the lookup did not load it.
    ASSERT_FALSE(mapped("/libofa.so"));
    EXPECT_EQ(FindLoadedLibrary("libofa.so.0"), nullptr);
    EXPECT_FALSE(mapped("/libofa.so"));
    EXPECT_TRUE(gWarnings.isEmpty());
}

}  // namespace
