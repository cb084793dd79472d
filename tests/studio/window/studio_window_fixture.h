#pragma once

#include "studio/window/studio_window.h"

#include "audio/album_player.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

// The studio window's test fixture: the window on a fake clock over a folder of generated MP3
// files, its tag reads counted (and held off the main thread when asked) by a spy.

namespace {

// Counts the tag reads per path; can hold the reads off the main thread until released.
class TStudioReadSpy {
public:
    TStudioTagReader::TReadTag Function()
    {
        return [this](const QString& path) {
            {
                std::unique_lock lock(mutex_);
                ++reads_[path];
                if (QThread::currentThread() != mainThread_)
                    changed_.wait(lock, [this] { return !held_; });
            }
            return TStudioTagReader::ReadTagFile(path);
        };
    }
    int Reads(const QString& path)
    {
        const std::lock_guard lock(mutex_);
        return reads_[path];
    }
    int Total()
    {
        const std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [path, count] : reads_)
            total += count;
        return total;
    }
    void Hold()
    {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release()
    {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<QString, int> reads_;
    bool held_ = false;
    QThread* const mainThread_ = QThread::currentThread();
};

class StudioWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zv::test::TempEnv::root() + QStringLiteral("/lib");
        const QString name
            = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        settings
            = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioWindowTest\\") + name);
    }
    void TearDown() override
    {
        spy.Release();
        window.reset();
    }

    // A folder of `count` MP3 files "01.mp3"... under lib/, with the artists "Artist 1".. in
    // reverse file order, and its path.
    QString makeFolder(const QString& name, int count)
    {
        for (int i = 1; i <= count; ++i)
            zv::test::writeFile(
                QStringLiteral("lib/%1/%2.mp3").arg(name).arg(i, 2, 10, QLatin1Char('0')),
                zv::test::smallMp3(
                    QStringLiteral("Title %1").arg(i).toUtf8(),
                    QStringLiteral("Artist %1").arg(count + 1 - i, 2, 10, QLatin1Char('0')).toUtf8()));
        QDir().mkpath(root + QLatin1Char('/') + name);
        return root + QLatin1Char('/') + name;
    }

    // Opens the window with the command line and runs its start: first show, deferred start,
    // the tree's change delay and the folder change. A hidden window gets its first-show work
    // without being shown, so Qt paints none of it.
    void open(const QStringList& arguments)
    {
        TStudioWindowServices services;
        services.ReadTag = spy.Function();
        services.StartSleepWatch = [this] {
            ++sleepWatchStarts;
            return false;
        };
        services.CreatePlayer = createPlayer;
        services.WebViewFactory = webViews;
        if (!systemPlaces)
            services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
        window = std::make_unique<TfZorvane>(*settings, arguments, services);
        if (hidden)
            window->FormShow();
        else
            window->Show();
        settle();
    }
    // Runs the timers the folder change waits for.
    void settle() { clock.Advance(1000); }
    void select(const QString& folder)
    {
        ASSERT_TRUE(window->cFileTree->SelectPath(folder)) << qPrintable(folder);
        settle();
    }
    void waitForTags()
    {
        spy.Release();
        ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < window->cFileView->Count(); ++i)
            texts << window->RowAt(i)->Texts[size_t(c)];
        return texts;
    }
    int taggedRows() const
    {
        int tagged = 0;
        for (int i = 0; i < window->cFileView->Count(); ++i)
            tagged += window->RowAt(i)->Tag ? 1 : 0;
        return tagged;
    }

    vcl::FakeClock clock;
    TStudioReadSpy spy;
    QString root;
    std::unique_ptr<TkxIniFile> settings;
    std::unique_ptr<TfZorvane> window;
    int sleepWatchStarts = 0;
    // The window asks the system's places (the test's own XDG folders) for special folders.
    bool systemPlaces = false;
    // open() leaves the window hidden.
    bool hidden = false;
    // Makes the web pane's page views (empty: the QtWebEngine module's).
    vcl::web::TWebViewFactory webViews;
    // Makes the window's own player (empty: the audio engine's).
    std::function<std::unique_ptr<TAlbumPlayer>(win::HWND)> createPlayer;
};

}  // namespace
