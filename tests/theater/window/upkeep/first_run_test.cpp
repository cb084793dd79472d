#include "theater/window/upkeep/first_run.h"

#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

// The first start's wizard and the later start, with the has-run marker in a settings store of
// the test's own and every delay on the fake clock.

namespace {

class TRecordingFirstRunHost : public TFirstRunHost {
public:
    explicit TRecordingFirstRunHost(TkxIniFile& settings) : settings_(settings) {}
    QStringList Log;

    void ShowWizard() override
    {
        // The marker is written only once the wizard has closed.
        Log << QStringLiteral("Wizard marker=%1")
                   .arg(settings_.ReadSectionInteger(QString::fromLatin1(TFirstRun::kSection),
                                                     QString::fromLatin1(TFirstRun::kKey), 0));
    }
    void BasicCheckNow() override { Log << QStringLiteral("BasicCheckNow"); }
    void LaterStart() override { Log << QStringLiteral("LaterStart"); }

private:
    TkxIniFile& settings_;
};

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_.WriteSectionInteger(QString::fromLatin1(TFirstRun::kSection),
                                      QString::fromLatin1(TFirstRun::kKey), 0);
    }

    vcl::FakeClock clock_ {1'000'000};
    TkxIniFile settings_ {gRegistryRoot + QStringLiteral("\\FirstRunTest")};
    TRecordingFirstRunHost host_ {settings_};
};

TEST_F(FirstRun, TheFirstStartOpensTheWizardAfterOneSecondThenChecksTheLibraryAtOnce)
{
    TFirstRun first(nullptr, host_, settings_);
    EXPECT_FALSE(first.HasRun());
    first.Start();
    clock_.Advance(999);
    EXPECT_TRUE(host_.Log.isEmpty());
    clock_.Advance(1);
    EXPECT_EQ(host_.Log, (QStringList {"Wizard marker=0", "BasicCheckNow"}));
    EXPECT_FALSE(first.tmHello->Enabled());
    EXPECT_TRUE(first.HasRun());
    clock_.Advance(10'000);
    EXPECT_EQ(host_.Log.size(), 2) << "the wizard opened twice";

    // The next start, with the marker in the store, takes the later start's way.
    host_.Log.clear();
    TFirstRun later(nullptr, host_, settings_);
    later.Start();
    clock_.Advance(10'000);
    EXPECT_EQ(host_.Log, (QStringList {"LaterStart"}));
}

TEST_F(FirstRun, TheTimerDoesNothingWhileItIsOff)
{
    TFirstRun first(nullptr, host_, settings_);
    first.tmHelloTimer();
    EXPECT_TRUE(host_.Log.isEmpty());
    EXPECT_FALSE(first.HasRun());
}

}  // namespace
