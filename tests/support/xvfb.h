#pragma once

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv::test {

// A window on the server: its id ("0x..."), its class (WM_CLASS's second part) and its place on
// the screen.
struct XWindow {
    QString id;
    QString cls;
    QRect geometry;
};

// An Xvfb server of its own on the first free display (the server picks it), with one screen of
// the given size (24-bit colour), ended with the object. Where Xvfb is missing or cannot start, display()
// is empty and why() says what went wrong, for the test's skip message.
class Xvfb {
public:
    explicit Xvfb(QSize screen = QSize(640, 480));
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", empty when no server runs.
    QString display() const { return display_; }
    QString why() const { return why_; }

    // Runs xdotool on this server with the arguments (its "--sync" moves return once the
    // server has done them); whether it ended with status 0.
    bool xdotool(const QStringList& arguments) const;
    // The same, serving this process's events while it runs (a program on the server may send
    // this process messages meanwhile); what it printed, trimmed.
    QString xdotoolOutput(const QStringList& arguments) const;
    // The id of the one visible window whose title matches the pattern (xdotool's search),
    // once there is exactly one, serving this process's events meanwhile; empty after limitMs.
    QString visibleWindowNamed(const QString& pattern, int limitMs) const;
    // Every window on the server (xwininfo's tree from the root), in its order.
    std::vector<XWindow> windows() const;
    // Moves the pointer to the screen point (waiting until it is there) and clicks the left
    // button.
    bool click(const QPoint& at) const;
    // Saves what the server shows, the whole screen or the window with that X id, as a PNG file
    // (zv-grab), serving this process's events meanwhile; whether the file was written. A
    // failure prints what the tool said.
    bool grab(const QString& file, const QString& window = {}) const;

private:
    void stop();

    QProcess process_;
    QString display_;
    QString why_;
};

// Runs the current test again in a new process of this test program on an X server of its own
// with a screen of that size (Qt on xcb there, the environment variable `childVariable` set, so
// that the test knows to do its part), and expects it to pass there within limitMs; past that it
// is ended and the test fails with what it printed. Skips the test where no server starts.
void runCurrentTestOnXvfb(const char* childVariable, QSize screen, int limitMs);

// Waits up to limitMs for a started child test process (its channels merged) to end, and
// expects it to have passed its one test; every failure carries what the child printed, also
// when it did not end in time (it is then killed).
void expectTestChildPassed(QProcess& child, int limitMs);

}  // namespace zv::test
