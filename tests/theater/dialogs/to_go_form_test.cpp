// The to-go window offscreen: its space bars, job names, Start against the free space, a
// cancelled and a freed copy, the blue targets after a copy, the space read again after a change
// on disk, and the stored folder format.

#include "foundation/gui/shell_list.h"
#include "foundation/system/places.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_form.h"
#include "theater/dialogs/to_go_job.h"
#include "theater/dialogs/to_go_space_bar.h"

#include "tests/support/layout_faults.h"
#include "tests/support/temp_env.h"
#include "tests/theater/dialogs/recording_dialog_services.h"
#include "tests/theater/dialogs/to_go_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <functional>

namespace {

using zv::test::ToGoLibrary;

constexpr qint64 kGiB = 1024LL * 1024 * 1024;

// Brings the named colours to the type that QImage answers for a pixel, so the two can be
// compared.
QRgb rgbOf(vcl::TColor color)
{
    return vcl::ToQColor(color).rgb();
}

TEST(ToGoSpaceBar, StripesOfTheFourCases)
{
    // JobSpaceBar picks its words from this list, so the order of the ten entries matters and the
    // empty ones hold their places.
    const QStringList texts {
        "Cancel", "Start",   "",   "",       "device is not ready", "device is not ready, need ",
        "using",  "missing", "of", "free of"};
    struct Case {
        const char* name;
        qint64 needed;
        qint64 free;
        // The columns 1..18 (inside the frame) of a 20 x 6 bar: the stripe colours expected.
        std::vector<QRgb> columns;
        const char* text;
    };
    const QRgb navy = rgbOf(kToGoNavy);
    const QRgb light = rgbOf(kToGoLightNavy);
    const QRgb red = rgbOf(kToGoDarkRed);
    // Needed 1/4 of free: 10 stripes wide, trunc(0.25 x 10 + 0.5) = 3 stripes from the left,
    // shaded from navy to dark red at i / 10.
    const auto shade = [&](int i) {
        // Stripe 0 is (0, 0, 127), stripe 1 is (23, 0, 114) and stripe 2 is (45, 0, 102): red
        // rises while blue falls, each rounded to the nearest whole number.
        return qRgb(int(std::lround(225 * i / 10.0)), 0, int(std::lround(127 - 127 * i / 10.0)));
    };
    // Stripes are two pixels wide, counted from column 0, which the frame covers. So x / 2 gives
    // stripe 0 for column 1, stripe 1 for columns 2 and 3, and stripe 2 for columns 4 and 5.
    std::vector<QRgb> quarter(18, light);
    for (int x = 1; x <= 5; ++x)
        quarter[size_t(x - 1)] = shade(x / 2);
    // Needed 4/3 of free: missing a quarter of the needed, 3 stripes at the right, all red.
    std::vector<QRgb> missing(18, navy);
    // The missing part is (400 - 300) / 400 = 1/4, again 3 stripes. They cover columns 14 to 19,
    // and the frame takes the last.
    for (int x = 14; x <= 18; ++x)
        missing[size_t(x - 1)] = red;
    const std::vector<Case> cases {
        {"needed below free", 25, 100, quarter, "using"},
        {"needed above free", 400, 300, missing, "missing"},
        {"no free bytes", 10, 0, std::vector<QRgb>(18, red), "device is not ready, need "},
        {"nothing at all", 0, 0, std::vector<QRgb>(18, light), "device is not ready"},
    };
    for (const Case& c : cases) {
        const TSpaceBarLook look = JobSpaceBar(c.needed, c.free, texts);
        // Just the start of the text is compared, because what follows depends on the byte counts.
        EXPECT_TRUE(look.Text.startsWith(QLatin1String(c.text))) << c.name << " " << look.Text.toStdString();
        QImage bar;
        vcl::TFont font;
        font.Color = kToGoBarFont;
        // The look is copied with its text left empty, because letters drawn over the stripes
        // would change the pixels read below. The values are given by position, so they must
        // follow the order of the struct's fields.
        DrawSpaceBar(bar, 20, 6,
                     TSpaceBarLook {look.Background, look.FromRight, QString(), look.ColourTo,
                                    look.ColourFrom, look.A, look.B},
                     font);
        ASSERT_EQ(bar.size(), QSize(20, 6));
        for (int x = 1; x <= 18; ++x) {
            // The mask drops the alpha byte, so that the colours alone are compared.
            EXPECT_EQ(bar.pixel(x, 3) & 0xFFFFFF, c.columns[size_t(x - 1)] & 0xFFFFFF)
                << c.name << " x=" << x;
            // Rows 1 and 4 are the first and last inside the frame of a bar 6 pixels high.
            EXPECT_EQ(bar.pixel(x, 1), bar.pixel(x, 4)) << c.name << " stripes run the full height";
        }
        EXPECT_EQ(bar.pixel(0, 0) & 0xFFFFFF, 0u) << c.name << ": the black frame";
        EXPECT_EQ(bar.pixel(19, 5) & 0xFFFFFF, 0u) << c.name;
    }
}

// Gives each test a fresh window over an empty folder, with the disk space, the folder dialog and
// the file manager replaced. Tests make albums with album(), turn them into jobs with addJob() and
// choose the target with chooseTarget(); a copy then needs the message loop, which pumpUntil()
// runs. The form's callbacks refer to this fixture, so freeSpace and opened can be changed or read
// at any time during a test.
class ToGoFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // without the environment.
        ASSERT_TRUE(environment);
        root = zv::test::TempEnv::root() + QStringLiteral("/to-go-window");
        QDir(root).removeRecursively();
        // Tests here store their choices when they close the window, so the settings are put back
        // before the form is made, which reads them. "To-Go" and "ToGo" are two different
        // sections.
        gSettings->SetSection(QStringLiteral("To-Go"));
        gSettings->WriteIntegerValue(QStringLiteral("Levels"), 1);
        gSettings->WriteIntegerValue(QStringLiteral("DirStructure"), 0);
        gSettings->SetSection(QStringLiteral("ToGo"));
        gSettings->WriteBoolValue(QStringLiteral("ExplorerWhenDone"), false);
        form = std::make_unique<TfrmToGo>(nullptr, services);
        // Notes the folder instead of starting a file manager; true says that it started.
        form->OpenFolder = [this](const QString& folder) {
            opened.append(folder);
            return true;
        };
        // The free space is read from the fixture on each call. A test that changes freeSpace must
        // still call RefreshSpace, or wait for the drive timer, before the model knows of it.
        form->Model().DiskSpace = [this](const QString&, qint64& freeBytes, qint64& totalBytes) {
            freeBytes = freeSpace;
            totalBytes = 100 * kGiB;
            return true;
        };
    }

    // An album of `count` songs of `size` bytes, written to disk.
    TAlbum* album(const QString& title, int count, qint64 size)
    {
        return library.WriteAlbum(root + QStringLiteral("/music/") + title, title, count, size);
    }
    void addJob(TAlbum* from, const QString& name)
    {
        // The iterator belongs to this function and is lent to the form for the length of the
        // call.
        auto songs = TSongListIterator::CreateForAlbum(from);
        form->AddJobFromSongs(*songs, name);
    }
    // The target folder as "Folder..." chooses it.
    void chooseTarget()
    {
        // The answer must be queued, and the folder made, before the click, since the click asks
        // for the folder at once.
        prompt.FolderAnswers.push_back(root + QStringLiteral("/player"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/player")));
        form->btnFolder->Click();
        // Finishes comparing the songs with what the target already holds, so that the needed
        // bytes and the colours are settled when a test reads them.
        form->DrainComparisons();
    }
    // Runs the window's messages until `done` holds (a copy runs from them); false when it
    // never does.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        // The limit is 20 seconds of real time, in rounds of about 20 ms. The condition is asked
        // once more at the end, so one that came true in the last round still counts.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QString root;
    vcl::ScriptedPrompt prompt;
    zv::test::RecordingDialogServices services;
    ToGoLibrary library;
    // Declared after the prompt, the services and the library, so that it is destroyed before
    // them.
    std::unique_ptr<TfrmToGo> form;
    qint64 freeSpace = 10 * kGiB;
    QStringList opened;
};

TEST_F(ToGoFormTest, AJobNameAddedTwiceGetsACounter)
{
    TAlbum* best = album(QStringLiteral("Best"), 2, 1000);
    addJob(best, QStringLiteral("Best Of"));
    addJob(best, QStringLiteral("Best Of"));
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->lbJobs->Items(),
              (QStringList {QStringLiteral("P: Best Of"), QStringLiteral("P: Best Of(1)")}));
    // The names are compared without regard to case: "best of" clashes with "Best Of", and (1) is
    // taken, so the answer is (2), in the spelling that was asked for.
    EXPECT_EQ(form->FreeJobKey(QStringLiteral("best of")), QStringLiteral("best of(2)"));
    EXPECT_EQ(form->btnJobsClear->Caption(), QStringLiteral("Remove All Jobs"));
    form->btnJobsClear->Click();
    EXPECT_EQ(form->Model().JobCount(), 0);
}

TEST_F(ToGoFormTest, DeleteRemovesTheSelectedTargetsAndAnEmptiedJob)
{
    addJob(album(QStringLiteral("First"), 1, 1000), QStringLiteral("First"));
    addJob(album(QStringLiteral("Second"), 3, 1000), QStringLiteral("Second"));
    chooseTarget();
    // One target of the first job and three of the second, listed job after job: row 0 is the
    // first job's and rows 1 to 3 are the second's.
    ASSERT_EQ(form->lbJobDstFiles->Count(), 4);
    form->lbJobDstFiles->SetItemIndex(0);
    // Row 2 is the second job's middle song, so its songs 1 and 3 must be what is left.
    form->lbJobDstFiles->SetSelected(2, true);
    vcl::FakeInputState input;
    vcl::InputPump pump(input);
    pump.KeyDown(form->lbJobDstFiles->Widget(), Qt::Key_Delete);
    EXPECT_EQ(form->Model().JobCount(), 1) << "the first job lost its only item";
    EXPECT_EQ(form->lbJobs->Items(), QStringList {QStringLiteral("P: Second")});
    EXPECT_EQ(form->lbJobDstFiles->Items(),
              (QStringList {root + QStringLiteral("/player/Band/Second/01-Song 1.mp3"),
                            root + QStringLiteral("/player/Band/Second/03-Song 3.mp3")}));
}

TEST_F(ToGoFormTest, StartWeighsTheNeededBytesAgainstTheFreeOnes)
{
    TAlbum* songs = album(QStringLiteral("Space"), 2, 1000);
    addJob(songs, QStringLiteral("Space"));
    chooseTarget();
    // Passing -1 asks for the sum over all jobs: 2 songs of 1000 bytes.
    const qint64 needed = form->Model().NeededBytes(-1);
    ASSERT_EQ(needed, 2000);

    freeSpace = needed;  // equal: nothing to do
    // The model reads the space first and the window is refreshed from it after that, so the order
    // of these two calls matters.
    form->Model().RefreshSpace();
    form->RefreshJobs(false);
    EXPECT_EQ(form->StartState(), TfrmToGo::kNothingToDo);
    EXPECT_FALSE(form->btnTakeOut->Enabled());

    freeSpace = needed + 1000;  // within 1 MiB: enabled, but refused with the warning
    form->Model().RefreshSpace();
    form->RefreshJobs(false);
    ASSERT_EQ(form->StartState(), TfrmToGo::kReady);
    form->btnTakeOut->Click();
    ASSERT_EQ(prompt.Asked().size(), 2u);  // the folder dialog, then the warning
    EXPECT_EQ(prompt.Asked()[1].caption, QStringLiteral("Take - Out"));
    EXPECT_EQ(prompt.Asked()[1].text,
              QStringLiteral(
                  "There is not enough space on the target drive!\n\r\n\rPlease remove files from your job "
                  "list or delete files from the target drive."));
    // A copy runs from the message loop, so one that had been started by mistake would get its
    // chance here, before the folder is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QDir(root + QStringLiteral("/player/Band")).exists()) << "nothing is copied";
    EXPECT_EQ(form->StartState(), TfrmToGo::kReady);
}

TEST_F(ToGoFormTest, ACopyRemovesItsItemsAndTheSameAlbumsAddedAgainAreBlue)
{
    TAlbum* first = album(QStringLiteral("One"), 2, 300000);
    TAlbum* second = album(QStringLiteral("Two"), 1, 300000);
    addJob(first, QStringLiteral("One"));
    addJob(second, QStringLiteral("Two"));
    chooseTarget();
    form->btnTakeOut->Click();
    // Waits for the empty job list as well as for the state, because both must hold before the
    // results are read.
    ASSERT_TRUE(
        pumpUntil([&] { return form->StartState() != TfrmToGo::kCopying && form->Model().JobCount() == 0; }));
    EXPECT_EQ(form->StartState(), TfrmToGo::kNothingToDo);
    EXPECT_EQ(form->lbJobDstFiles->Count(), 0);
    // The playlist is named after the job and lies in the target folder itself, not in the album's
    // folder.
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/player/One.m3u")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/player/Band/Two/01-Song 1.mp3")));

    addJob(first, QStringLiteral("One"));
    addJob(second, QStringLiteral("Two"));
    form->DrainComparisons();
    ASSERT_EQ(form->lbJobDstFiles->Count(), 3);
    // The files copied above are found in the target, so the same albums need no further bytes.
    EXPECT_EQ(form->Model().NeededBytes(-1), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->TargetColor(i), vcl::clBlue) << i;
        // Checks the drawn row as well as the answered colour: one strongly blue pixel with little
        // red is enough, which leaves room for smoothed letter edges.
        const QImage row = form->lbJobDstFiles->DrawItemImage(i, 0);
        bool blue = false;
        for (int x = 0; x < row.width() && !blue; ++x)
            for (int y = 0; y < row.height() && !blue; ++y)
                blue = qBlue(row.pixel(x, y)) > 200 && qRed(row.pixel(x, y)) < 60;
        EXPECT_TRUE(blue) << "row " << i << " is drawn blue";
    }
}

TEST_F(ToGoFormTest, CancellingMidCopyKeepsTheRest)
{
    TAlbum* songs = album(QStringLiteral("Cancel"), 4, 300000);
    addJob(songs, QStringLiteral("Cancel"));
    chooseTarget();
    // A timer of 0 ms fires on each round of the message loop, which lets the test step in between
    // two pieces of the copy.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The caption names the source file, so "2.mp3" means that the first song is done. The
        // same button starts and cancels, so the state is checked too: without that, a later tick
        // could start the copy again.
        if (form->lblCopyFilename->Caption() == QLatin1String("2.mp3")
            && form->StartState() == TfrmToGo::kCopying)
            form->btnTakeOut->Click();
    });
    watch.start(0);
    form->btnTakeOut->Click();
    // The state, the model and the cleared caption are all awaited, so that the cancelled copy has
    // fully wound down before the files are counted.
    ASSERT_TRUE(pumpUntil([&] {
        return form->StartState() != TfrmToGo::kCopying && !form->Model().IsCopying()
            && form->lblCopyFilename->Caption().isEmpty();
    }));
    watch.stop();
    ASSERT_EQ(form->Model().JobCount(), 1);
    const int left = form->Model().Job(0)->Sources.Count();
    // Song 1 has surely gone. Song 2 may be dropped, leaving 3, or may just be finished when the
    // cancel takes hold, leaving 2.
    EXPECT_GE(left, 2);
    EXPECT_LE(left, 3);
    // Hidden files are listed too, so a partial file under a hidden name would be counted and make
    // the sum wrong.
    EXPECT_EQ(QDir(root + QStringLiteral("/player/Band/Cancel")).entryList(QDir::Files | QDir::Hidden).size(),
              4 - left)
        << "every file copied left the job, and no partial file stayed";
}

TEST_F(ToGoFormTest, FreeingTheWindowMidCopyIsClean)
{
    TAlbum* songs = album(QStringLiteral("Gone"), 4, 300000);
    addJob(songs, QStringLiteral("Gone"));
    chooseTarget();
    bool freed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The timer keeps firing after the window is gone, so the pointer is tested before it is
        // used.
        if (form && form->lblCopyFilename->Caption() == QLatin1String("2.mp3")) {
            form.reset();
            freed = true;
        }
    });
    watch.start(0);
    form->btnTakeOut->Click();
    // The form no longer exists once this holds, so the wait goes by the flag and not by the
    // form's state.
    ASSERT_TRUE(pumpUntil([&] { return freed; }));
    // Further rounds give any step of the copy still waiting in the message queue a chance to run
    // after the window was freed.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    watch.stop();
    // The window goes during the second song, so the fourth must not appear.
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/player/Band/Gone/04-Song 4.mp3")));
}

TEST_F(ToGoFormTest, AFileWrittenInTheTargetReadsTheSpaceAgainOnceThingsSettle)
{
    // The drive timer goes by this clock, so its 1.5 seconds pass through Advance and not by
    // waiting.
    vcl::FakeClock clock;
    addJob(album(QStringLiteral("One"), 2, 1000), QStringLiteral("One"));
    chooseTarget();
    const QString player = root + QStringLiteral("/player");
    ASSERT_EQ(form->shFiles->Folder(), player);
    form->shTree->SelectPath(player);
    EXPECT_FALSE(form->tmDriveChange->Enabled())
        << "listing the target and choosing a tree row change nothing on disk";

    // The file is really written, because the file list has to hear of it from the disk.
    QFile other(player + QStringLiteral("/other.bin"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(4096, 'x'));
    other.close();
    // The faked disk space does not notice the new file, so the same 4096 bytes are taken off by
    // hand. The model still holds the old number until the timer fires.
    freeSpace -= 4096;
    EXPECT_EQ(form->Model().DriveFree, 10 * kGiB);
    // The change is delivered from the disk within the given wait; a count above 0 shows that it
    // reached the list.
    ASSERT_GT(form->shFiles->PumpDiskChanges(5000), 0);
    EXPECT_TRUE(form->tmDriveChange->Enabled()) << "a file written in the target starts the timer";
    // One tick short of 1500 must leave the old value, and the next one must bring the new.
    clock.Advance(1499);
    EXPECT_EQ(form->Model().DriveFree, 10 * kGiB) << "not before 1.5 s";
    clock.Advance(1);
    EXPECT_EQ(form->Model().DriveFree, 10 * kGiB - 4096);
    EXPECT_FALSE(form->tmDriveChange->Enabled()) << "once";

    ASSERT_TRUE(QFile::remove(player + QStringLiteral("/other.bin")));
    // Hidden before the change is delivered: the list still hears of the removal, but the timer
    // must stay off.
    form->Hide();
    ASSERT_GT(form->shFiles->PumpDiskChanges(5000), 0);
    EXPECT_FALSE(form->tmDriveChange->Enabled()) << "nothing while the window is hidden";
}

TEST_F(ToGoFormTest, EveryControlShowsWholeInBothPanels)
{
    form->Show();
    ASSERT_TRUE(form->pnlDrives2->Visible());
    // The faults are joined into one string and compared with an empty one, so a failure prints
    // each fault found.
    EXPECT_EQ(zv::test::LayoutFaults(form->Widget()).join(QLatin1Char('\n')).toStdString(), "")
        << "with the drives panel";
    form->btnDirOptions->Click();
    ASSERT_TRUE(form->pnlDirOptions->Visible());
    ASSERT_FALSE(form->pnlDrives2->Visible()) << "the options take the drives' place";
    // Each format shows a different set of controls, so the panel is measured again for each.
    for (vcl::TRadioButton* format :
         {form->rbTags, form->rbTagsExpert, form->rbOriginalPath, form->rbNoFolders}) {
        format->Click();
        EXPECT_EQ(zv::test::LayoutFaults(form->Widget()).join(QLatin1Char('\n')).toStdString(), "")
            << "with the options panel on " << format->Caption().toStdString();
    }
}

TEST_F(ToGoFormTest, ClosingOnNoFoldersStoresNoLevels)
{
    form->Show();
    form->rbNoFolders->Click();
    EXPECT_FALSE(form->cbLevels->Visible());
    form->Close();
    gSettings->SetSection(QStringLiteral("To-Go"));
    // The default of -1 tells a stored 0 apart from a value that was not stored.
    EXPECT_EQ(gSettings->ReadIntegerValue(QStringLiteral("Levels"), -1), 0);
    TfrmToGo again(nullptr, services);
    EXPECT_TRUE(again.rbNoFolders->Checked());
    // Zero levels is carried by the "no folders" button; the level list, hidden for that format,
    // stands on its third entry.
    EXPECT_EQ(again.cbLevels->ItemIndex(), 2);
}

TEST_F(ToGoFormTest, TheDriveListShowsTheChosenKindsAndAClickKeepsTheChoice)
{
    using K = TVolumeKind;
    // Every kind but a removable one also needs "Fixed Drives"; RAM disks need no box of their
    // own; a volume of unknown kind never shows, whatever "A-Drive" and "Unknown" say.
    const struct {
        K kind;
        bool removable, fixed, cd, network, shown;
    } cases[] = {
        {K::Removable, true, false, false, false, true}, {K::Removable, false, true, true, true, false},
        {K::Fixed, false, true, false, false, true},     {K::Fixed, true, false, true, true, false},
        {K::CD, false, true, true, false, true},         {K::CD, true, false, true, true, false},
        {K::CD, true, true, false, true, false},         {K::Network, false, true, false, true, true},
        {K::Network, true, false, true, true, false},    {K::Network, true, true, true, false, false},
        {K::RAM, false, true, false, false, true},       {K::RAM, true, false, true, true, false},
        {K::Unknown, true, true, true, true, false},
    };
    // Both boxes stay checked through the whole table, so the last row shows that they do not
    // bring in a volume of unknown kind.
    form->cbADrive->SetChecked(true);
    form->cbUnknown->SetChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " removable " << c.removable << " fixed " << c.fixed
                                        << " cd " << c.cd << " network " << c.network);
        // Set from code, not clicked; these values are gone again once the window is shown below.
        form->cbRemovable->SetChecked(c.removable);
        form->cbFixed->SetChecked(c.fixed);
        form->cbCD->SetChecked(c.cd);
        form->cbNetwork->SetChecked(c.network);
        TVolume volume;
        volume.MountPoint = QStringLiteral("/media/user/STICK");
        volume.Kind = c.kind;
        EXPECT_EQ(form->ShowsDrive(volume), c.shown);
    }

    // A user's click on a kind is kept for the next show, of this window or a new one.
    form->Show();
    // The table's last row left all four boxes checked. Show brings the stored choices back, so
    // network and CD are off here and one click turns each on.
    const bool removable = form->cbRemovable->Checked();
    const bool fixed = form->cbFixed->Checked();
    // Clicks the inner box, as a user would, because a click is what gets stored.
    form->cbNetwork->Box()->click();
    form->cbCD->Box()->click();
    const bool network = form->cbNetwork->Checked();
    const bool cd = form->cbCD->Checked();
    form->Close();
    // A second window can know the choices just from the settings, so it proves that they were
    // stored.
    TfrmToGo again(nullptr, services);
    again.Show();
    EXPECT_EQ(again.cbNetwork->Checked(), network);
    EXPECT_EQ(again.cbCD->Checked(), cd);
    EXPECT_EQ(again.cbRemovable->Checked(), removable);
    EXPECT_EQ(again.cbFixed->Checked(), fixed);
    // The stored defaults are removable and fixed on, network and CD off: each click flipped one.
    EXPECT_TRUE(network);
    EXPECT_TRUE(cd);
}

TEST_F(ToGoFormTest, EachFolderFormatShowsItsOwnControlsAndTheLimitEnablesTheLengths)
{
    form->Show();
    form->btnDirOptions->Click();
    ASSERT_TRUE(form->pnlDirOptions->Visible());
    const struct {
        vcl::TRadioButton* format;
        int structure;
        bool limit, folders, pattern, levels, parts;
    } cases[] = {
        {form->rbTags, TToGoFolderFormatInfo::kFromTags, true, true, false, false, true},
        {form->rbTagsExpert, TToGoFolderFormatInfo::kFromTagsExpert, true, false, true, false, true},
        {form->rbOriginalPath, TToGoFolderFormatInfo::kFromOriginalPath, true, false, false, true, false},
        {form->rbNoFolders, TToGoFolderFormatInfo::kNoFolders, true, false, false, false, false},
        {form->rbTagsExpert, TToGoFolderFormatInfo::kFromTagsExpert, false, false, true, false, false},
        {form->rbTags, TToGoFolderFormatInfo::kFromTags, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format->Caption().toStdString() << " limit " << c.limit);
        // A click flips the box, so it is made only when the box differs from the wanted value.
        if (form->cbLimitLength->Checked() != c.limit)
            form->cbLimitLength->Box()->click();
        // The level is set before the format is clicked, so that the model has the list's choice
        // when it is checked: entry 3 stands for 4 levels.
        form->cbLevels->SetItemIndex(3);
        c.format->Click();
        EXPECT_EQ(form->Model().FolderFormat.DirStructure, c.structure);
        EXPECT_EQ(form->Model().FolderFormat.MaxLengthActive, c.limit);
        EXPECT_EQ(form->cbArtistFolder->Visible(), c.folders);
        EXPECT_EQ(form->cbAlbumFolder->Visible(), c.folders);
        EXPECT_EQ(form->edFolderFormat->Visible(), c.pattern);
        EXPECT_EQ(form->btnApplyFormat->Visible(), c.pattern);
        EXPECT_EQ(form->cbLevels->Visible(), c.levels);
        // The length of a single part needs both the limit and a format made from tags, while the
        // total length below needs the limit alone.
        EXPECT_EQ(form->seMaxParts->Enabled(), c.parts);
        EXPECT_EQ(form->seMaxTotal->Enabled(), c.limit);
        EXPECT_EQ(form->cbCutWholeWords->Enabled(), c.limit);
        EXPECT_TRUE(form->cbLimitLength->Visible());
        if (c.levels) {
            EXPECT_EQ(form->Model().Levels, 4) << "the level list's choice";
        }
    }

    // A pattern is taken only when it is more than one character and holds a "%".
    const QString start = form->Model().FolderFormat.FolderFormat;
    const struct {
        const char* typed;
        bool taken;
    } patterns[] = {{"%", false}, {"Band", false}, {"%T", true}, {"x\\y", false}, {"%A\\%S", true}};
    // Carries the last pattern that was taken, since a refused one must leave it in force: "x\y"
    // has no "%", so "%T" stays until "%A\%S" replaces it.
    QString expected = start;
    for (const auto& p : patterns) {
        SCOPED_TRACE(p.typed);
        form->edFolderFormat->SetText(QString::fromUtf8(p.typed));
        form->btnApplyFormat->Click();
        if (p.taken)
            expected = QString::fromUtf8(p.typed);
        EXPECT_EQ(form->Model().FolderFormat.FolderFormat, expected);
    }
}

TEST_F(ToGoFormTest, AllJobsRemembersTheChosenJobAndClearActsOnWhatIsShown)
{
    // The jobs get 1, 2 and 3 songs, 6 in all, so the number of targets shown tells which job is
    // chosen.
    for (int count = 1; count <= 3; ++count) {
        const QString name = QStringLiteral("Job %1").arg(count);
        addJob(album(name, count, 1000), name);
    }
    chooseTarget();
    ASSERT_TRUE(form->cbAllJobs->Checked());
    EXPECT_EQ(form->lbJobDstFiles->Count(), 6);

    // One job: its own targets, and "Clear" removes that job only.
    form->cbAllJobs->Box()->click();
    EXPECT_TRUE(form->lbJobs->Enabled());
    // Setting the row alone stands for no user action, so the click follows to make it the current
    // job.
    form->lbJobs->SetItemIndex(2);
    form->lbJobs->Click();
    EXPECT_EQ(form->Model().CurrentJob, 2);
    EXPECT_EQ(form->lbJobDstFiles->Count(), 3);
    EXPECT_EQ(form->btnJobsClear->Caption(), QStringLiteral("Remove Job"));

    // Back to all jobs and again to one: the job chosen before comes back.
    form->cbAllJobs->Box()->click();
    EXPECT_FALSE(form->lbJobs->Enabled());
    // -1 is the model's mark for all jobs, while the window itself remembers the row chosen
    // before.
    EXPECT_EQ(form->Model().CurrentJob, -1);
    EXPECT_EQ(form->lbJobDstFiles->Count(), 6);
    EXPECT_EQ(form->btnJobsClear->Caption(), QStringLiteral("Remove All Jobs"));
    form->cbAllJobs->Box()->click();
    EXPECT_EQ(form->lbJobs->ItemIndex(), 2);
    EXPECT_EQ(form->Model().CurrentJob, 2);

    form->btnJobsClear->Click();
    // The button acted on the third job alone, as its caption "Remove Job" said.
    EXPECT_EQ(form->lbJobs->Items(), (QStringList {QStringLiteral("P: Job 1"), QStringLiteral("P: Job 2")}));
}

TEST_F(ToGoFormTest, TheOptionsAndTheDrivesShareTheirPlaceAndTheSpaceWarningOpensTheDrives)
{
    addJob(album(QStringLiteral("Space"), 2, 1000), QStringLiteral("Space"));
    chooseTarget();
    form->Show();
    // Each step: the button clicked (none for the first look), then what shows and the captions.
    const struct {
        // A button opens its own panel and closes the other, or closes its own when that is open,
        // so both can be closed but not both open. The last step leaves the options open for the
        // space check that follows.
        vcl::TButton* click;
        bool options, drives;
        const char* optionsCaption;
        const char* drivesCaption;
    } steps[] = {
        {nullptr, false, true, "Options >>", "<< Drives"},
        {form->btnDirOptions, true, false, "<< Options", "Drives >>"},
        {form->btnDrives, false, true, "Options >>", "<< Drives"},
        {form->btnDrives, false, false, "Options >>", "Drives >>"},
        {form->btnDirOptions, true, false, "<< Options", "Drives >>"},
        {form->btnDirOptions, false, false, "Options >>", "Drives >>"},
        {form->btnDirOptions, true, false, "<< Options", "Drives >>"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].click)
            steps[i].click->Click();
        EXPECT_EQ(form->pnlDirOptions->Visible(), steps[i].options);
        EXPECT_EQ(form->pnlDrives2->Visible(), steps[i].drives);
        EXPECT_EQ(form->btnDirOptions->Caption().toStdString(), steps[i].optionsCaption);
        EXPECT_EQ(form->btnDrives->Caption().toStdString(), steps[i].drivesCaption);
    }

    // Not enough space, asked with the options open: the drives come up in their place.
    freeSpace = form->Model().NeededBytes(-1) + 1000;
    // The 1000 bytes to spare are enough to enable the button but too few for the copy, so the
    // click brings the warning.
    form->Model().RefreshSpace();
    form->RefreshJobs(false);
    ASSERT_EQ(form->StartState(), TfrmToGo::kReady);
    form->btnTakeOut->Click();
    // The newest question is looked at, since the folder dialog was asked before it.
    ASSERT_EQ(prompt.Asked().back().caption, QStringLiteral("Take - Out"));
    EXPECT_TRUE(form->pnlDrives2->Visible());
    EXPECT_FALSE(form->pnlDirOptions->Visible());
    EXPECT_EQ(form->btnDrives->Caption(), QStringLiteral("<< Drives"));

    // Shown again after closing with the options open: they are closed, and say so.
    form->btnDirOptions->Click();
    // Closed while the options are open, so that the next show has something to put right.
    form->Close();
    form->Show();
    EXPECT_FALSE(form->pnlDirOptions->Visible());
    EXPECT_EQ(form->btnDirOptions->Caption(), QStringLiteral("Options >>"));
}

TEST_F(ToGoFormTest, TheTargetOpensOnceTheLastJobIsCopiedIfAskedAndExploreOpensTheDrive)
{
    const QString player = root + QStringLiteral("/player");
    // Copies what is chosen and waits until the given number of jobs is left; false means that the
    // time ran out.
    const auto copyCurrent = [&](int jobsLeft) {
        form->btnTakeOut->Click();
        return pumpUntil(
            [&] { return form->StartState() != TfrmToGo::kCopying && form->Model().JobCount() == jobsLeft; });
    };
    addJob(album(QStringLiteral("Alone"), 1, 1000), QStringLiteral("Alone"));
    chooseTarget();
    // Explore works without any copy, so its entry is cleared afterwards and does not count for
    // the checks below.
    form->btnExplore->Click();
    EXPECT_EQ(opened, QStringList {player});
    opened.clear();

    // "Open File Manager" off: nothing opens when the jobs are done.
    ASSERT_FALSE(form->cbExplorerWhenDone->Checked());
    ASSERT_TRUE(copyCurrent(0));
    EXPECT_TRUE(opened.isEmpty());

    // On: not while a job is left, then the target once the last one is copied.
    form->cbExplorerWhenDone->SetChecked(true);
    addJob(album(QStringLiteral("First"), 1, 1000), QStringLiteral("First"));
    addJob(album(QStringLiteral("Second"), 1, 1000), QStringLiteral("Second"));
    // Turns "all jobs" off, so that each click on the start button copies one job and the state
    // between the two can be seen.
    form->cbAllJobs->Box()->click();
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        // Row 0 serves both rounds: the copied job has left the list, so the second job has moved
        // up.
        form->lbJobs->SetItemIndex(0);
        form->lbJobs->Click();
        ASSERT_EQ(form->StartState(), TfrmToGo::kReady);
        ASSERT_TRUE(copyCurrent(left));
        // The first round must leave the list empty; the second must hold the target exactly once.
        EXPECT_EQ(opened, left == 0 ? QStringList {player} : QStringList());
    }
}

}  // namespace

TEST_F(ToGoFormTest, AFileManagerThatCannotStartIsSaidInTheWindow)
{
    const QString player = root + QStringLiteral("/player");
    chooseTarget();
    // Replaces the fixture's recorder with an answer that says the start failed.
    form->OpenFolder = [](const QString&) { return false; };
    form->btnExplore->Click();
    EXPECT_EQ(form->lblCopyFilename->Caption(), QStringLiteral("Could not open a file manager on ") + player);
    // The message is cleared by hand, so that the next check would notice a new one.
    form->lblCopyFilename->SetCaption(QString());
    form->OpenFolder = [](const QString&) { return true; };
    form->btnExplore->Click();
    EXPECT_EQ(form->lblCopyFilename->Caption(), QString()) << "a started file manager says nothing";
}

TEST_F(ToGoFormTest, TheDriveListOffersOnlyTheVolumesAUserCopiesTo)
{
    // Every kind shown: what remains out is out for its place, "/" and the system's mounts.
    for (vcl::TCheckBox* box : {form->cbRemovable, form->cbFixed, form->cbCD, form->cbNetwork})
        box->SetChecked(true);
    // This list comes from the volumes of the machine that runs the test, so the checks below
    // state a rule for each entry and expect no fixed names.
    const QStringList shown = form->ShownDrives();
    EXPECT_FALSE(shown.contains(QStringLiteral("/")));
    for (const QString& drive : shown)
        EXPECT_TRUE(UserCopyVolume(drive, CurrentUserName())) << drive.toStdString();
    form->Show();
    EXPECT_FALSE(form->cbADrive->Visible()) << "no volume here is a floppy drive";
    EXPECT_TRUE(form->cbUnknown->Visible());
}
