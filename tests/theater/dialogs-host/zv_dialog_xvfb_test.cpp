// A new user's first minutes, on an X server of its own: zv-dialog's first run in a fresh home
// is clicked through the wizard to "Done"; in the library manager the music folder (three
// generated albums) is typed into the path box, "Set Path", "Add". While the slowed scan runs
// and after it, the pictures the server shows are the dialog's own, the status texts are what
// the scan did, and the library folder's row is bold and drawn in the library colour. After
// "Close" the settings hold the folder and the album cache its three albums. The pictures stay
// in the build folder (dialogs-pictures/) for a person to look at; a person repeats the run
// with the same command.

#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"
#include "platform/vcl/graphics.h"
#include "tags/pictures/embedded_pictures.h"
#include "tags/wma/wma_tags.h"

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xvfb.h"
#include "tests/theater/dialogs-host/dialog_shot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <optional>
#include <vector>

namespace {

// How long the tool may take for one answer.
constexpr int kAnswerMs = 60000;

// zv-dialog on the test's X server, with what a test asks of it beside the conversation.
class DialogRun : public zv::test::ToolConversation {
public:
    DialogRun(const zv::test::Xvfb& server, const QStringList& arguments)
        : ToolConversation("zv-dialog", server.display(), arguments, kAnswerMs)
    {}

    // The library manager's scan group caption and counts line.
    std::pair<QString, QString> state()
    {
        const std::size_t from = lines().size();
        if (!ask(QStringLiteral("state"), QStringLiteral("state end")))
            return {};
        std::pair<QString, QString> result;
        for (std::size_t i = from; i < lines().size(); ++i) {
            if (lines()[i].startsWith(QLatin1String("group")))
                result.first = lines()[i].mid(6);
            else if (lines()[i].startsWith(QLatin1String("status")))
                result.second = lines()[i].mid(7);
        }
        return result;
    }
    // Asks for the state until it satisfies done; false when it never does while the tool
    // answers.
    bool stateUntil(const std::function<bool(const std::pair<QString, QString>&)>& done)
    {
        QElapsedTimer waited;
        waited.start();
        while (running() && waited.elapsed() < kAnswerMs) {
            if (done(state()))
                return true;
            pace();
        }
        return false;
    }
    // The widget with the keyboard focus ("focus CLASS TEXT") once `done` holds of the answer;
    // the last answer when it never does while the tool answers.
    QString focusWhen(const std::function<bool(const QString&)>& done)
    {
        QElapsedTimer waited;
        waited.start();
        QString answer;
        for (;;) {
            answer = ask(QStringLiteral("focus"), QStringLiteral("focus ")).value_or(QString());
            if (done(answer) || !running() || waited.elapsed() >= kAnswerMs)
                return answer;
            pace();
        }
    }

private:
    // Between two questions: the tool's timers and its scan get the processor meanwhile.
    static void pace() { QThread::msleep(20); }
};

// "ready NAME X Y W H": the client area's top-left corner on the screen.
std::optional<QPoint> readyAt(DialogRun& run, const QString& name)
{
    const std::optional<QString> ready = run.waitFor(QStringLiteral("ready ") + name + QLatin1Char(' '));
    if (!ready)
        return std::nullopt;
    const QStringList parts = ready->split(QLatin1Char(' '));
    return QPoint(parts.value(2).toInt(), parts.value(3).toInt());
}

struct Row {
    bool bold = false;
    QString color;
    QRect rect;  // on the screen
    bool selected = false;
};

std::optional<Row> row(DialogRun& run, const QString& path)
{
    const std::optional<QString> answer = run.ask(QStringLiteral("row ") + path, QStringLiteral("row "));
    static const QRegularExpression pattern(QStringLiteral(
        R"(^row bold=(\d) color=(\S+) flags=\d+ rect=(-?\d+),(-?\d+),(\d+),(\d+) selected=(\d))"));
    const QRegularExpressionMatch m = pattern.match(answer.value_or(QString()));
    if (!m.hasMatch())
        return std::nullopt;
    return Row {
        m.captured(1) == QLatin1String("1"), m.captured(2),
        QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()),
        m.captured(7) == QLatin1String("1")};
}

// Pixels of exactly that colour in the rectangle of the picture.
int pixelsOf(const QImage& picture, const QRect& rect, const QColor& color)
{
    int found = 0;
    const QRect inside = rect.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            found += picture.pixelColor(x, y).rgb() == color.rgb() ? 1 : 0;
    return found;
}

}  // namespace

TEST(ZvDialogOnXvfb, ANewUserAddsAMusicFolderAndWatchesItsScan)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    const QString root = zv::test::TempEnv::root() + QStringLiteral("/new user");
    QDir(root).removeRecursively();
    const QString music = root + QStringLiteral("/music");
    for (int album = 1; album <= 3; ++album) {
        const QString folder = QStringLiteral("%1/Artist %2/Album %2").arg(music).arg(album);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int track = 1; track <= 4; ++track) {
            QFile file(QStringLiteral("%1/0%2 - Song %2.wav").arg(folder).arg(track));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(zv::test::toneWav(44100));
        }
    }
    const QString shots = zv::test::buildPath("dialogs-pictures");
    QDir(shots).removeRecursively();
    // Twelve files at 20 ms each would end between two looks of the status timer: slower, so
    // that the running scan is seen.
    DialogRun run(server,
                  {QStringLiteral("--home"), root + QStringLiteral("/home"), QStringLiteral("--slow-scan"),
                   QStringLiteral("150"), QStringLiteral("--shots"), shots, QStringLiteral("first-run")});

    // The wizard: "Next >>" through its pages, then "Done".
    const std::optional<QPoint> wizard = readyAt(run, QStringLiteral("wizard"));
    ASSERT_TRUE(wizard.has_value()) << "the wizard was never shown";
    zv::test::CheckedShot(run, shots, QStringLiteral("1-welcome"));
    for (int page = 1; page <= 5; ++page)
        ASSERT_TRUE(server.click(*wizard + QPoint(312, 219)));
    zv::test::CheckedShot(run, shots, QStringLiteral("2-congratulations"));
    ASSERT_TRUE(server.click(*wizard + QPoint(402, 219)));

    // The library manager: the folder typed into the path box, "Set Path", "Add".
    const std::optional<QPoint> manager = readyAt(run, QStringLiteral("library-manager"));
    ASSERT_TRUE(manager.has_value()) << "the wizard did not lead to the library manager";
    // The keys go to the path box once the click has given it the focus, and "Set Path" takes
    // what the box holds once every key has arrived.
    ASSERT_TRUE(server.click(*manager + QPoint(108, 205)));
    const QString pathBox = run.focusWhen(
        [](const QString& focus) { return focus.startsWith(QLatin1String("focus QLineEdit")); });
    ASSERT_TRUE(pathBox.startsWith(QLatin1String("focus QLineEdit"))) << pathBox.toStdString();
    ASSERT_TRUE(
        server.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), music}));
    const QString typed = QStringLiteral("focus QLineEdit ") + music;
    EXPECT_EQ(run.focusWhen([&](const QString& focus) { return focus == typed; }), typed);
    ASSERT_TRUE(server.click(*manager + QPoint(250, 205)));
    ASSERT_TRUE(server.click(*manager + QPoint(349, 265)));

    static const QRegularExpression counts(
        QStringLiteral(R"(^Albums added: \d removed: 0 updated: 0 same: 0$)"));
    std::pair<QString, QString> seen;
    ASSERT_TRUE(run.stateUntil([&](const auto& state) {
        seen = state;
        return state.first.startsWith(QLatin1String("Scanning '"));
    })) << "the scan was never shown";
    EXPECT_EQ(seen.first, QStringLiteral("Scanning '%1'").arg(ShortenPathForDisplay(music)));
    EXPECT_TRUE(counts.match(seen.second).hasMatch()) << seen.second.toStdString();
    zv::test::CheckedShot(run, shots, QStringLiteral("3-scanning"));

    const QString done = QStringLiteral("Albums added: 3 removed: 0 updated: 0 same: 0");
    ASSERT_TRUE(run.stateUntil([&](const auto& state) {
        seen = state;
        return state.first.isEmpty() && state.second == done;
    })) << "the scan did not end with three albums added: "
        << seen.second.toStdString();

    // The folder's row, unselected once an album folder below it is chosen: bold, in the
    // library colour, and the server shows that colour there.
    // The album folder's row is clicked where it stands once the tree has laid it out (two
    // answers alike), and the click is seen to select it.
    const QColor library = vcl::ToQColor(BlendColors(vcl::clBlue, vcl::clNavy, 0.6));
    const QString albumPath = music + QStringLiteral("/Artist 1");
    std::optional<Row> albumRow = row(run, albumPath);
    for (std::optional<Row> again;
         albumRow && (again = row(run, albumPath)) && again->rect != albumRow->rect;)
        albumRow = again;
    ASSERT_TRUE(albumRow.has_value());
    QRect clickedAt = albumRow->rect;
    ASSERT_TRUE(server.click(clickedAt.center()));
    QElapsedTimer waited;
    waited.start();
    while (!albumRow->selected && waited.elapsed() < kAnswerMs) {
        albumRow = row(run, albumPath);
        ASSERT_TRUE(albumRow.has_value());
        // On busy cores the tree can still move its rows after two alike answers (the scan's
        // last folders laid out): a user clicks the row again where it now stands.
        if (!albumRow->selected && albumRow->rect != clickedAt) {
            clickedAt = albumRow->rect;
            ASSERT_TRUE(server.click(clickedAt.center()));
        }
    }
    ASSERT_TRUE(albumRow->selected) << "the click did not select the album folder's row at " << clickedAt.x()
                                    << "," << clickedAt.y();
    std::optional<Row> folderRow = row(run, music);
    ASSERT_TRUE(folderRow.has_value());
    EXPECT_TRUE(folderRow->bold);
    EXPECT_FALSE(folderRow->selected);
    EXPECT_EQ(folderRow->color, library.name());
    // The tree may still lay its rows out after the selection on busy cores: the row is read
    // again with each picture until the picture shows it where it stands.
    int shown = 0;
    waited.restart();
    for (int shot = 0; shown == 0 && waited.elapsed() < kAnswerMs; ++shot) {
        folderRow = row(run, music);
        ASSERT_TRUE(folderRow.has_value());
        const QImage scanned = zv::test::CheckedShot(run, shots, QStringLiteral("4-scanned-%1").arg(shot));
        shown = pixelsOf(scanned, folderRow->rect.translated(-*manager), library);
    }
    EXPECT_GT(shown, 0) << "no pixel of the library colour in the folder's row";

    // "Close": the tool then reads back what the dialog left.
    const std::size_t mark = run.lines().size();
    ASSERT_TRUE(server.click(*manager + QPoint(590, 385)));
    ASSERT_EQ(run.finish(), 0);
    QStringList after;
    for (std::size_t i = mark; i < run.lines().size(); ++i) {
        if (run.lines()[i].startsWith(QLatin1String("stored "))
            || run.lines()[i].startsWith(QLatin1String("cached ")))
            after.append(run.lines()[i]);
    }
    EXPECT_EQ(after, (QStringList {QStringLiteral("stored ") + music, QStringLiteral("cached 3 albums")}));
}

// The batch cover and lyrics update on copies of generated files (an MP3, a WMA and an Ogg Vorbis
// file of one album with its "folder.jpg"): "Add All" lists them, "Start" writes the two that
// can take a picture, and the window shows every status column filled, on the screen as it drew
// it. The rows it prints at the end and the files themselves say what was written.
TEST(ZvDialogOnXvfb, TheBatchUpdateFillsItsStatusColumnsAndWritesTheFiles)
{
    zv::test::Xvfb server(QSize(1024, 768));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                    "xdotool is not installed (scripts/bootstrap.sh installs it)");

    const QString root = zv::test::TempEnv::root() + QStringLiteral("/batch user");
    QDir(root).removeRecursively();
    const QString folder = root + QStringLiteral("/music/Batch Artist/Batch Album");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage cover(40, 40, QImage::Format_RGB32);
    cover.fill(QColor(0xCC, 0x44, 0x22));
    ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG"));
    const QStringList tags {QStringLiteral("-metadata"), QStringLiteral("artist=Batch Artist"),
                            QStringLiteral("-metadata"), QStringLiteral("album=Batch Album")};
    const struct {
        const char* name;
        QString made;
    } files[] = {
        {"01 One.mp3",
         zv::test::ffmpegTone(QStringLiteral("batch-one.mp3"), 3,
                              tags + QStringList {QStringLiteral("-metadata"), QStringLiteral("title=One")})},
        {"02 Two.wma",
         zv::test::ffmpegTone(QStringLiteral("batch-two.wma"), 3,
                              QStringList {QStringLiteral("-c:a"), QStringLiteral("wmav2")} + tags
                                  + QStringList {QStringLiteral("-metadata"), QStringLiteral("title=Two")})},
        {"03 Three.ogg",
         zv::test::oggTone(QStringLiteral("batch-three.ogg"), 20,
                           {QStringLiteral("-c"), QStringLiteral("ARTIST=Batch Artist"), QStringLiteral("-c"),
                            QStringLiteral("TITLE=Three")})},
    };
    for (const auto& file : files)
        ASSERT_TRUE(QFile::copy(file.made, folder + QLatin1Char('/') + QString::fromUtf8(file.name)))
            << file.name;

    const QString shots = zv::test::buildPath("dialogs-pictures");
    DialogRun run(server,
                  {QStringLiteral("--home"), root + QStringLiteral("/home"), QStringLiteral("--shots"), shots,
                   QStringLiteral("batch"), root + QStringLiteral("/music")});
    const std::optional<QPoint> window = readyAt(run, QStringLiteral("batch"));
    ASSERT_TRUE(window.has_value()) << "the batch window was never shown";
    // Rows listed, and rows whose two status columns are filled, once the answer says so.
    const auto rowsUntil = [&run](int rows, int reported) {
        const QString wanted = QStringLiteral("rows %1 %2").arg(rows).arg(reported);
        QElapsedTimer waited;
        waited.start();
        while (run.running() && waited.elapsed() < kAnswerMs) {
            if (run.ask(QStringLiteral("rows"), QStringLiteral("rows ")).value_or(QString()) == wanted)
                return true;
            QThread::msleep(20);
        }
        return false;
    };
    // The buttons' centres in the window's client area (its fixed layout).
    const QPoint addAll(53, 438), start(461, 438), close(555, 438);
    ASSERT_TRUE(server.click(*window + addAll));
    ASSERT_TRUE(rowsUntil(3, 1)) << "\"Add All\" did not list the three files, the Ogg one as not possible";
    zv::test::CheckedShot(run, shots, QStringLiteral("batch-1-listed"));
    ASSERT_TRUE(server.click(*window + start));
    ASSERT_TRUE(rowsUntil(3, 3)) << "the run did not fill every status column";
    zv::test::CheckedShot(run, shots, QStringLiteral("batch-2-done"));

    const std::size_t mark = run.lines().size();
    ASSERT_TRUE(server.click(*window + close));
    ASSERT_EQ(run.finish(), 0);
    QStringList rows;
    for (std::size_t i = mark; i < run.lines().size(); ++i) {
        if (run.lines()[i].startsWith(QLatin1String("row ")))
            rows.append(run.lines()[i]);
    }
    EXPECT_EQ(rows,
              (QStringList {QStringLiteral("row %1/01 One.mp3 saved|saved").arg(folder),
                            QStringLiteral("row %1/02 Two.wma saved|saved").arg(folder),
                            QStringLiteral("row %1/03 Three.ogg not possible|not possible").arg(folder)}));
    const QByteArray picture = zv::test::readFile(folder + QStringLiteral("/folder.jpg"));
    for (const auto& [name, title] : {std::pair {"01 One.mp3", "One"}, std::pair {"02 Two.wma", "Two"}}) {
        SCOPED_TRACE(name);
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
        QByteArray stored;
        ASSERT_TRUE(ReadFrontCover(path, stored));
        EXPECT_EQ(stored, picture);
        TWMATagData data;
        ASSERT_TRUE(WMExtractLyrics(path, data));
        EXPECT_EQ(data.Lyrics, QStringLiteral("Lyrics of ") + QString::fromUtf8(title));
    }
}
