#pragma once

// The built theater on an X server of its own at 1920 x 1080, with a session bus (its
// accessibility tree shows the dialogs' controls) and the installation a run of scripts/run.sh
// leaves: its start, its screenshots (in the build folder), where given colours show in its
// window, a now-playing client's snapshots and its end. Every wait is on what the window or a
// program shows, bounded.

#include "platform/win/window.h"
#include "tests/support/test_bus.h"
#include "tests/support/xvfb.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zv::test {

// The playing snapshots a client printed: their titles in order, each once, whether a stop or
// an end (codes 3 and 4) came before the last of `songs` titles showed, and the codes of each
// join (joins[i]: every code after title i + 1 began, up to the first code 1 once title i + 2
// showed; the new title arrives with the switch's code).
struct SeenSnapshots {
    QStringList titles;
    bool stoppedEarly = false;
    std::vector<std::vector<int>> joins;
};
SeenSnapshots readSnapshots(const QString& output, int songs);

class TheaterOnXvfb : public testing::Test {
protected:
    TheaterOnXvfb();

    static constexpr int kWaitMs = 60000;
    static constexpr int kPlayCommand = 5;

    void SetUp() override;
    void TearDown() override;

    // What a user who has run the program before leaves: the music folder's album cache made by
    // the library's own scan (zv-scan), the folder as the library's start folder and no first-run
    // wizard. The cache's path.
    QString makeKnownLibrary(const QString& root);
    // Starts the theater (`program`, with more arguments after "/Theater") and waits for its
    // window; its X id, empty on failure.
    QString start(const QStringList& more = {});
    QString xdotool(const QStringList& arguments) { return server.xdotoolOutput(arguments); }
    // The window's rectangle on the screen (xdotool's geometry).
    QRect geometry(const QString& id);
    // The screen, saved as theater-<name>.png in the build folder.
    QImage screenshot(const QString& name);
    // Where each colour shows in the lower half of the frame, left to right as the screen shows
    // them: the middle of its pixels; nothing for a colour that does not show.
    static std::vector<std::optional<QPoint>> colorPlaces(const QImage& screen, const QRect& frame,
                                                          const std::vector<QRgb>& colors);
    // Waits until the colours show, each right of the one before; their places.
    std::vector<std::optional<QPoint>> awaitColors(const QString& id, const QString& name,
                                                   const std::vector<QRgb>& colors);
    // The middle of the first control of the role with that name on the accessibility bus,
    // once it shows.
    std::optional<QPoint> awaitControl(const QString& role, const QString& name, int limitMs = kWaitMs);
    bool clickControl(const QString& role, const QString& name);
    // Starts zv-winpeer as a now-playing client and waits for its first snapshot.
    bool startClient();
    // A click on the cover (the window takes the focus first, as a window manager gives it to
    // a clicked window), then, once the artist playlist above the browser shows that cover, the
    // play command; what the client saw once `songs` titles and their joins came (or the wait
    // ended).
    SeenSnapshots playFromCover(const QPoint& cover, int songs);
    // "QuitZorvane", and the program's clean end.
    bool quit();
    // Starts openbox on the server (it reads its key bindings and theme from the machine's
    // folders) and waits until it manages the screen; skips the test where it is not installed.
    // It ends with the test.
    void startWindowManager();
    // The X server's answer for a property of the window with that id (xprop), or of the root
    // window when the id is empty.
    QByteArray windowProperty(const QString& id, const QString& property);

    const QString screens;
    Xvfb server {QSize(1920, 1080)};
    TTestSessionBus bus;
    QProcessEnvironment env;
    // The main program the theater runs from: the build's, unless a test installed one.
    QString program;
    QProcess theater;
    QProcess client;
    QProcess manager;
    QString clientOutput;
    win::HWND window = 0;
};

// Whether the codes hold `wanted` in its order (others may come between).
bool holdsInOrder(const std::vector<int>& codes, const std::vector<int>& wanted);

}  // namespace zv::test
