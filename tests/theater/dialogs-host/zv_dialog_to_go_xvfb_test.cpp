// Taking two albums to a player, on an X server of its own: zv-dialog's to-go window gets a
// job per album folder, "Folder..." chooses an empty folder as the target (typed into the
// folder dialog), and "Start" copies with each step slowed. While it copies the progress bars
// and the file label show; afterwards the jobs are gone and the files and each job's M3U are
// at the target; the same albums added again make every target blue with nothing needed. The
// window's own pictures and the server's are compared at each stage and kept in the build
// folder (to-go-pictures/) for a person to look at.

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xvfb.h"
#include "tests/theater/dialogs-host/dialog_shot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <optional>

namespace to_go_host {

constexpr int kToGoAnswerMs = 60000;

struct ToGoState {
    int jobs = -1;
    int items = -1;
    qint64 needed = -1;
    int start = -1;
    int blue = -1;
    QString copying;
    bool bars = false;
    QString target;
};

class ToGoRun : public zv::test::ToolConversation {
public:
    ToGoRun(const zv::test::Xvfb& server, const QStringList& arguments)
        : ToolConversation("zv-dialog", server.display(), arguments, kToGoAnswerMs)
    {}

    std::optional<ToGoState> state()
    {
        static const QRegularExpression pattern(QStringLiteral(
            R"(^togo jobs=(\d+) items=(\d+) needed=(\d+) start=(\d) blue=(\d+) copying=(.*) bars=(\d) target=(.*)$)"));
        const QRegularExpressionMatch m
            = pattern.match(ask(QStringLiteral("togo"), QStringLiteral("togo ")).value_or(QString()));
        if (!m.hasMatch())
            return std::nullopt;
        return ToGoState {m.captured(1).toInt(),
                          m.captured(2).toInt(),
                          m.captured(3).toLongLong(),
                          m.captured(4).toInt(),
                          m.captured(5).toInt(),
                          m.captured(6),
                          m.captured(7) == QLatin1String("1"),
                          m.captured(8)};
    }
    // The state once `done` holds of it, bounded; nothing when it never does.
    std::optional<ToGoState> stateWhen(const std::function<bool(const ToGoState&)>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (running() && waited.elapsed() < kToGoAnswerMs) {
            const std::optional<ToGoState> now = state();
            if (now && done(*now))
                return now;
            QThread::msleep(20);
        }
        return std::nullopt;
    }
};

}  // namespace to_go_host

using to_go_host::kToGoAnswerMs;
using to_go_host::ToGoRun;
using to_go_host::ToGoState;

TEST(ZvDialogOnXvfb, TwoAlbumsGoToAFolderAndComeBackBlue)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    const QString root = zv::test::TempEnv::root() + QStringLiteral("/to-go user");
    QDir(root).removeRecursively();
    QStringList folders;
    for (int album = 1; album <= 2; ++album) {
        const QString folder = QStringLiteral("%1/music/Artist %2/Album %2").arg(root).arg(album);
        for (int track = 1; track <= 3; ++track)
            zv::test::writeAll(QStringLiteral("%1/0%2 - Song %2.wav").arg(folder).arg(track),
                               zv::test::toneWav(44100));
        folders.append(folder);
    }
    const QString player = root + QStringLiteral("/player");
    ASSERT_TRUE(QDir().mkpath(player));
    const QString shots = zv::test::buildPath("to-go-pictures");
    QDir(shots).removeRecursively();
    ToGoRun run(server,
                QStringList {QStringLiteral("--home"), root + QStringLiteral("/home"),
                             QStringLiteral("--slow-copy"), QStringLiteral("150"), QStringLiteral("--shots"),
                             shots, QStringLiteral("to-go")}
                    + folders);

    const std::optional<QString> ready = run.waitFor(QStringLiteral("ready to-go "));
    ASSERT_TRUE(ready.has_value()) << "the to-go window was never shown";
    const QStringList parts = ready->split(QLatin1Char(' '));
    const QPoint window(parts.value(2).toInt(), parts.value(3).toInt());
    std::optional<ToGoState> state = run.stateWhen([](const ToGoState& s) { return s.jobs == 2; });
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->items, 6);

    // "Folder...", then the folder typed into the dialog once its name box has the keys.
    ASSERT_TRUE(server.click(window + QPoint(581, 168)));
    QElapsedTimer waited;
    waited.start();
    QString focus;
    while (!focus.startsWith(QLatin1String("focus QLineEdit")) && waited.elapsed() < kToGoAnswerMs)
        focus = run.ask(QStringLiteral("focus"), QStringLiteral("focus ")).value_or(QString());
    ASSERT_TRUE(focus.startsWith(QLatin1String("focus QLineEdit"))) << focus.toStdString();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(
        server.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), player}));
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    state = run.stateWhen([&](const ToGoState& s) { return s.target == player && s.start == 0; });
    ASSERT_TRUE(state.has_value()) << "the folder did not become the target, or Start stayed off";
    EXPECT_EQ(state->blue, 0);

    // "Start": mid-copy the bars and the file label show.
    ASSERT_TRUE(server.click(window + QPoint(274, 492)));
    state = run.stateWhen([](const ToGoState& s) { return s.start == 1 && s.bars && !s.copying.isEmpty(); });
    ASSERT_TRUE(state.has_value()) << "the copy was never seen running";
    EXPECT_TRUE(state->copying.endsWith(QLatin1String(".wav"))) << state->copying.toStdString();
    zv::test::CheckedShot(run, shots, QStringLiteral("1-copying"));

    state = run.stateWhen([](const ToGoState& s) { return s.jobs == 0 && s.start != 1; });
    ASSERT_TRUE(state.has_value()) << "the copy did not empty the jobs";
    EXPECT_FALSE(state->bars);
    zv::test::CheckedShot(run, shots, QStringLiteral("2-copied"));
    for (const QString& job : {QStringLiteral("Album 1"), QStringLiteral("Album 2")}) {
        const QStringList lines
            = zv::test::readLines(player + QLatin1Char('/') + job + QStringLiteral(".m3u"));
        int entries = 0;
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            ++entries;
            EXPECT_TRUE(QFileInfo(line).isRelative()) << line.toStdString();
            EXPECT_EQ(QFileInfo(player + QLatin1Char('/') + line).size(), zv::test::toneWav(44100).size())
                << line.toStdString();
        }
        EXPECT_EQ(entries, 3) << job.toStdString();
    }

    // The same albums again: every target is there already.
    ASSERT_TRUE(run.ask(QStringLiteral("togo-add"), QStringLiteral("togo-added")).has_value());
    state = run.stateWhen([](const ToGoState& s) { return s.jobs == 2 && s.blue == s.items; });
    ASSERT_TRUE(state.has_value()) << "the targets copied before were not all blue";
    EXPECT_EQ(state->items, 6);
    EXPECT_EQ(state->needed, 0);
    zv::test::CheckedShot(run, shots, QStringLiteral("3-again"));

    ASSERT_TRUE(server.click(window + QPoint(376, 492)));  // "Close"
    EXPECT_EQ(run.finish(), 0);
}
