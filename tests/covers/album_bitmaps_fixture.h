#pragma once

#include "covers/manager/album_bitmaps.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "online/http/web_access.h"
#include "platform/win/window.h"
#include "tests/covers/fake_picture_services.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The test's stand-in for the theater window: it hands every finished load back to the
// manager as the window does, and keeps what was posted.
class RecordingWindow {
public:
    RecordingWindow()
    {
        window_ = win::CreateWindow(
            QStringLiteral("TRecordingTheater"), QString(),
            [this](win::HWND, win::UINT msg, win::WPARAM code, win::LPARAM object) {
                if (msg != kResultMessage)
                    return win::LRESULT(0);
                if (code == TAlbumBitmaps::kLoadFinished) {
                    ++loadsFinished;
                    finishedOrder.push_back(reinterpret_cast<TPicInfoChange*>(object)->Target);
                    if (gAlbumBitmaps)
                        gAlbumBitmaps->LoadFinished(reinterpret_cast<TPicInfoChange*>(object));
                } else if (code == TAlbumBitmaps::kThumbnailLoaded) {
                    thumbnailRecords.push_back(reinterpret_cast<TPicInfo*>(object));
                }
                return win::LRESULT(0);
            });
    }
    ~RecordingWindow() { win::DestroyWindow(window_); }
    win::HWND handle() const { return window_; }

    int loadsFinished = 0;
    std::vector<TPicInfo*> finishedOrder;  // the records of the finished loads, in order
    std::vector<TPicInfo*> thumbnailRecords;

private:
    win::HWND window_ = 0;
};

// A manager over a fresh images and thumbnail folder, with albums whose picture files the
// test writes.
class AlbumBitmapsTest : public ::testing::Test {
protected:
    AlbumBitmapsTest()
    {
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        static int run = 0;
        root_ = zv::test::TempEnv::root() + QStringLiteral("/manager-%1").arg(++run);
        gImagesDir = root_ + QStringLiteral("/images");
        gThumbsDir = root_ + QStringLiteral("/thumbs");
        QDir().mkpath(gImagesDir);
        QDir().mkpath(gThumbsDir);
        // Searches are queued only with room for their pictures; the machine's own disk does not
        // decide whether a test's search runs.
        SetImagesDriveFreeSpaceProbe([] { return qint64(1) << 40; });
        manager_ = std::make_unique<TAlbumBitmaps>(window_.handle());
        manager_->AutoSearch = false;
        manager_->AutoSearchActive = false;
        gAlbumBitmaps = manager_.get();
    }
    ~AlbumBitmapsTest() override
    {
        manager_->StopThreads();
        gAlbumBitmaps = nullptr;
        manager_.reset();
        SetImagesDriveFreeSpaceProbe({});
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
    }

    // A new album of the test with one picture file of the given size in its folder, listed
    // by the fake for every kind.
    TAlbum* addAlbum(const QString& title, int width = 300, int height = 300)
    {
        auto album = std::make_unique<TAlbum>(JoinPath(root_, QStringLiteral("music/") + title));
        album->Artist = QStringLiteral("Artist");
        album->Title = title;
        QDir().mkpath(album->Folder);
        const QString picture
            = writePicture(JoinPath(album->Folder, QStringLiteral("folder.png")), width, height);
        services_.itemFiles.insert(album.get(), QStringList {picture});
        albums_.push_back(std::move(album));
        return albums_.back().get();
    }

    static QString writePicture(const QString& path, int width, int height, QRgb colour = 0xff4080c0)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path);
        return path;
    }

    // Pumps the window's messages until no record of the kind is loading.
    bool settle(int kind)
    {
        return zv::test::pumpUntil([&] {
            for (const auto& [key, record] : manager_->RecordsOf(kind)) {
                if (record->IsLoading())
                    return false;
            }
            return true;
        });
    }

    QString root_;
    FakePictureServices services_;
    RecordingWindow window_;
    std::unique_ptr<TAlbumBitmaps> manager_;
    std::vector<std::unique_ptr<TAlbum>> albums_;

private:
    QString savedImages_;
    QString savedThumbs_;
};
