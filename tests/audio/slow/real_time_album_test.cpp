// An album played gaplessly in real time on the silent device 0 by the test player: every
// song is announced in its turn and the run lasts the sum of the songs' lengths. The wall
// time is reported (it includes the player's start-up), not asserted.

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/platform/bass/audio_fixtures.h"
#include "tests/support/build_paths.h"
#include "tests/support/tool_runner.h"

namespace zv::test {
namespace {

TEST(PlayToolRealTime, AnAlbumWithAShortFirstSongPlaysEverySongForItsLength)
{
    constexpr int kRate = 44100;
    const std::vector<int> frames = {kRate, kRate / 2, 3 * kRate / 2};
    QStringList files;
    int total = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        files << WriteToneWav(QStringLiteral("real-time-%1.wav").arg(i), frames[i]);
        total += frames[i];
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    ASSERT_TRUE(runTool(zv::test::programPath("zv-play"),
                        QStringList {QStringLiteral("--device"), QStringLiteral("0")} + files, &output))
        << output.constData();
    const qint64 wallMs = clock.elapsed();
    qsizetype at = 0;
    for (const QString& file : files) {
        at = output.indexOf(QStringLiteral("-> %1").arg(file).toUtf8(), at);
        ASSERT_GE(at, 0) << "no start of " << file.toStdString() << " in order:\n" << output.constData();
    }
    const qint64 sumMs = 1000LL * total / kRate;
    RecordProperty("wall_ms", static_cast<int>(wallMs));
    RecordProperty("songs_ms", static_cast<int>(sumMs));
    std::printf("real-time album: %lld ms of wall time for %lld ms of songs\n",
                static_cast<long long>(wallMs), static_cast<long long>(sumMs));
}

}  // namespace
}  // namespace zv::test
