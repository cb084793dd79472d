#pragma once

// The engine on the stepped device: a recording notify window that hands deck-state items to
// the engine, fake songs of the library model, and a recording theater host. The test steps
// the device, updates the buffers and serves the window's messages itself.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/theater_host.h"
#include "tests/platform/bass/audio_fixtures.h"

namespace zv::test {

struct FakeSong {
    QString file;
    int lengthSeconds = 0;
    int album = 0;
    QString artist;
};

inline TSong* AsSong(FakeSong* song)
{
    return reinterpret_cast<TSong*>(song);
}

class FakeSongModel : public TSongModel {
public:
    QString FileName(const TSong* song) const override { return Of(song)->file; }
    bool HasTag(const TSong*) const override { return true; }
    int TagLengthSeconds(const TSong* song) const override { return Of(song)->lengthSeconds; }
    TAlbum* Album(const TSong* song) const override
    {
        return reinterpret_cast<TAlbum*>(static_cast<std::intptr_t>(Of(song)->album + 1));
    }
    QString Artist(const TSong* song) const override { return Of(song)->artist; }

private:
    static const FakeSong* Of(const TSong* song) { return reinterpret_cast<const FakeSong*>(song); }
};

class RecordingHost : public TTheaterHost {
public:
    int AppState() const override { return appState; }
    bool WaitAppEvent(int milliseconds) override
    {
        waits.push_back(milliseconds);
        return closing;
    }
    void OpenFileWithPlayer(const QString& fileName) override { files.push_back(fileName); }
    void OpenPlaylistWithPlayer(bool, const QString& playlistFile) override { files.push_back(playlistFile); }

    int appState = 1;
    bool closing = false;
    std::vector<int> waits;
    std::vector<QString> files;
};

struct PlayState {
    int deck = 0;
    int flags = 0;
    int code = 0;
    bool operator==(const PlayState&) const = default;
};

// A 44.1 kHz 16-bit stereo WAV whose every frame is (left, right), written to a new file.
QString ConstantWav(const QString& name, int frames, std::int16_t left, std::int16_t right);

// How many of the recorded states carry code.
inline std::size_t CountCode(const std::vector<PlayState>& states, int code)
{
    return static_cast<std::size_t>(
        std::count_if(states.begin(), states.end(), [code](const PlayState& s) { return s.code == code; }));
}

// One block the engine sent to its output.
struct TappedBlock {
    bass::DWORD rate = 0;
    std::vector<std::uint8_t> bytes;
};

class EngineFixture : public SteppedDeviceTest<> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps the device by frames (in blocks), fills the buffers and serves the window.
    void Step(int frames);
    // Steps until done holds, at least limitFrames and at least kStepLimitMs long (the engine's
    // update thread fills buffers too, and a slow one leaves steps of silence); whether it holds.
    template <typename Pred>
    bool StepUntil(Pred done, int limitFrames)
    {
        QElapsedTimer clock;
        clock.start();
        for (int played = 0; (played < limitFrames || clock.elapsed() < kStepLimitMs) && !done();
             played += kBlock)
            Step(kBlock);
        return done();
    }
    // Steps the device by frames and returns what it played (left, right, ...).
    std::vector<float> Collect(int frames);
    // Records what deck's output sends, merging blocks of one rate; Tapped gives a copy (the
    // mixing threads append to it).
    void TapDeck(int deck);
    std::vector<TappedBlock> Tapped();
    std::vector<int> Codes() const;
    FakeSong* Song(const QString& file, int album = 0, const QString& artist = QStringLiteral("Artist"));

    static constexpr int kBlock = 2048;
    static constexpr int kStepLimitMs = 30000;
    std::unique_ptr<TAudioManager> engine;
    FakeSongModel model;
    RecordingHost host;
    std::vector<PlayState> states;
    std::mutex tapLock_;
    std::vector<TappedBlock> tapped_;
    std::vector<std::unique_ptr<FakeSong>> songs;
    win::HWND window = 0;
};

}  // namespace zv::test
