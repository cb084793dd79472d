/*
 * Provides the shared fixture for tests that need a live album bitmap manager with a window to
 * report to. The manager posts its results to the RecordingTheater window, whose handler records
 * each one and passes finished loads back through gAlbumBitmaps. MainPictureTest points the global
 * folders at a directory of the test's own, builds the window, manager and main picture in that
 * order, and takes them down in reverse.
 */
#pragma once

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "drawing/bitmap32.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "platform/win/window.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// The test's theater window for the main picture and the file changes: it keeps every result
// message (code and object) and hands finished loads back to the manager as the window does.
class RecordingTheater {
public:
    // The window's handler captures this, so the object must stay at its address for as long as
    // the window exists.
    RecordingTheater()
    {
        window_ = win::CreateWindow(QStringLiteral("TRecordingMainPicture"), QString(),
                                    [this](win::HWND, win::UINT msg, win::WPARAM code, win::LPARAM object) {
                                        if (msg != kResultMessage)
                                            return win::LRESULT(0);
                                        // Recorded before the load is handed back, so the message
                                        // is already in the list when LoadFinished runs. The
                                        // object is kept as a bare pointer and is not owned here.
                                        posted.emplace_back(int(code), reinterpret_cast<void*>(object));
                                        // The global is null outside the life of the fixture's
                                        // manager; a finished load arriving then is recorded but
                                        // not processed.
                                        if (code == TAlbumBitmaps::kLoadFinished && gAlbumBitmaps)
                                            gAlbumBitmaps->LoadFinished(
                                                reinterpret_cast<TPicInfoChange*>(object));
                                        return win::LRESULT(0);
                                    });
    }
    ~RecordingTheater() { win::DestroyWindow(window_); }
    win::HWND handle() const { return window_; }

    std::vector<std::pair<int, void*>> posted;

private:
    win::HWND window_ = 0;
};

// A manager and its main picture over fresh images and thumbnail folders.
class MainPictureTest : public testing::Test {
protected:
    MainPictureTest()
    {
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        // The test's name keeps the folders of different tests apart. A parameterised name such as
        // Side/0 adds a further directory level, which mkpath creates along with the rest.
        root_ = zv::test::TempEnv::root() + QStringLiteral("/main-")
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        gImagesDir = root_ + QStringLiteral("/images");
        gThumbsDir = root_ + QStringLiteral("/thumbs");
        QDir().mkpath(gImagesDir);
        QDir().mkpath(gThumbsDir);
        manager_ = std::make_unique<TAlbumBitmaps>(theater_.handle());
        // With both switches off, no search starts by itself and adds messages or pictures a test
        // did not ask for.
        manager_->AutoSearch = false;
        manager_->AutoSearchActive = false;
        gAlbumBitmaps = manager_.get();
        main_ = std::make_unique<TMainPicture>(*manager_);
        album_.Artist = QStringLiteral("Queen");
        album_.Title = QStringLiteral("Jazz");
        album_.Folder = root_ + QStringLiteral("/music/Jazz");
        QDir().mkpath(album_.Folder);
    }
    ~MainPictureTest() override
    {
        // Threads stop first, while the manager and the global pointer are still valid. The main
        // picture goes before the manager it was built on.
        manager_->StopThreads();
        gAlbumBitmaps = nullptr;
        main_.reset();
        manager_.reset();
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
    }

    // The item's record of the kind holding loaded pictures of the given file names.
    TPicInfo* withPictures(TModelItem* item, int kind, const QStringList& names)
    {
        // The record belongs to the manager; the returned pointer is good only while the manager
        // keeps it.
        TPicInfo* record = manager_->GetRecord(item, kind);
        for (const QString& name : names) {
            auto bitmap = std::make_shared<TBitmap32>();
            bitmap->SetSize(8, 8);
            bitmap->SourceFileName = name;
            record->AddPicture(std::make_unique<TRecordPicture>(bitmap));
        }
        // The index is set to 0 even when the list of names is empty.
        record->Index = 0;
        record->Loaded = true;
        record->Unloaded = false;
        return record;
    }

    int postedCount(int code) const
    {
        int count = 0;
        // Inside the loop, posted is the code half of the pair, not the vector of the same name.
        for (const auto& [posted, object] : theater_.posted)
            count += posted == code ? 1 : 0;
        return count;
    }

    QString root_;
    // Declared before the manager, so the window exists when its handle is passed on and is
    // destroyed after the manager.
    RecordingTheater theater_;
    std::unique_ptr<TAlbumBitmaps> manager_;
    std::unique_ptr<TMainPicture> main_;
    TAlbum album_;

private:
    QString savedImages_;
    QString savedThumbs_;
};
