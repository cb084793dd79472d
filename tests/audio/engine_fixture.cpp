#include "tests/audio/engine_fixture.h"

#include <mutex>

#include "foundation/process/environment.h"
#include "foundation/system/wave_out_volume.h"
#include "foundation/threads/list_thread.h"
#include "platform/win/window.h"
#include "tests/support/wav_writer.h"

namespace zv::test {

QString ConstantWav(const QString& name, int frames, std::int16_t left, std::int16_t right)
{
    QByteArray samples;
    for (int f = 0; f < frames; ++f)
        samples.append(reinterpret_cast<const char*>(&left), 2)
            .append(reinterpret_cast<const char*>(&right), 2);
    return WriteBytes(name, wavBytes({}, samples));
}

void EngineFixture::SetUp()
{
    SteppedDeviceTest<>::SetUp();
    SetWaveOutVolumeMono(65535);
    gIsTheater = true;
    SetSongModel(&model);
    SetTheaterHost(&host);
    window = win::CreateWindow(QStringLiteral("TestNotify"), {},
                               [](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
                                   if (msg == kResultMessage && w == kDeckState) {
                                       auto* item = reinterpret_cast<TCheckStateInfo*>(l);
                                       // The engine in play, the fixture's or one a test made.
                                       if (TAudioManager* target = gAudioManager.load())
                                           target->HandleCheckState(item);
                                       else
                                           delete item;
                                   }
                                   return win::LRESULT {0};
                               });
    SetNotifyWindow(window);
    engine = std::make_unique<TAudioManager>(window, 1500, 1);
    engine->OnPlayStateChange = [this](TAudioManager*, int deck, int flags, int code, TSongInPlay*) {
        states.push_back({deck, flags, code});
    };
}

void EngineFixture::TearDown()
{
    if (engine) {
        engine->Shutdown();
        engine.reset();
    }
    QCoreApplication::processEvents();
    SetNotifyWindow(0);
    win::DestroyWindow(window);
    SetTheaterHost(nullptr);
    SetSongModel(nullptr);
    gIsTheater = false;
    SteppedDeviceTest<>::TearDown();
}

void EngineFixture::Step(int frames)
{
    for (int done = 0; done < frames; done += kBlock) {
        bass::BASS_Update();
        bass::StepOutput(static_cast<std::uint32_t>(std::min(kBlock, frames - done)));
        QCoreApplication::processEvents();
    }
}

std::vector<float> EngineFixture::Collect(int frames)
{
    std::vector<float> all;
    for (int done = 0; done < frames; done += kBlock) {
        bass::BASS_Update();
        const std::vector<float> block
            = bass::StepOutput(static_cast<std::uint32_t>(std::min(kBlock, frames - done)));
        all.insert(all.end(), block.begin(), block.end());
        QCoreApplication::processEvents();
    }
    return all;
}

void EngineFixture::TapDeck(int deck)
{
    engine->GetDeck(deck)->SetOutputTap(
        [this](const bass::BASS_CHANNELINFO& format, const void* data, bass::DWORD bytes) {
            std::lock_guard guard(tapLock_);
            if (tapped_.empty() || tapped_.back().rate != format.freq)
                tapped_.push_back({format.freq, {}});
            const auto* begin = static_cast<const std::uint8_t*>(data);
            tapped_.back().bytes.insert(tapped_.back().bytes.end(), begin, begin + bytes);
        });
}

std::vector<TappedBlock> EngineFixture::Tapped()
{
    std::lock_guard guard(tapLock_);
    return tapped_;
}

std::vector<int> EngineFixture::Codes() const
{
    std::vector<int> codes;
    for (const PlayState& s : states)
        codes.push_back(s.code);
    return codes;
}

FakeSong* EngineFixture::Song(const QString& file, int album, const QString& artist)
{
    songs.push_back(std::make_unique<FakeSong>(FakeSong {file, 0, album, artist}));
    return songs.back().get();
}

}  // namespace zv::test
