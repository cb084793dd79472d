#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zv::test {

// A test tool of ours (zv-view, zv-dialog) run on an X server and driven through its standard
// input, one command a line, as a conversation: every line it prints is kept, and a test waits
// for the line that answers a command or reports what the window did, never for a time. Each
// wait is bounded by answerMs of silence, so a tool that hangs fails the test instead of
// hanging it. Main thread only.
class ToolConversation {
public:
    // Starts the built program (its target name) with DISPLAY set to display and Qt on the X server; what it
    // writes to standard error goes to the test's.
    ToolConversation(const char* program, const QString& display, const QStringList& arguments, int answerMs);
    // Closes the tool's input (its sign to end), gives it answerMs to end and kills it then.
    ~ToolConversation();
    ToolConversation(const ToolConversation&) = delete;
    ToolConversation& operator=(const ToolConversation&) = delete;

    // The first line from `from` on that starts with the prefix (waiting for more output);
    // nothing when the tool ends or falls silent first: for answerMs, or silenceMs when given
    // (for a test that does something again until the tool reports it).
    std::optional<QString> waitFor(const QString& prefix, std::size_t from = 0, int silenceMs = -1);
    // Sends the command and waits for the answer that starts with `answer`.
    std::optional<QString> ask(const QString& command, const QString& answer);
    // Every line printed so far.
    const std::vector<QString>& lines() const { return lines_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Closes the tool's input and waits for its end, keeping what it printed last: its exit
    // code, -1 when it did not end normally in time.
    int finish();

private:
    bool readMore(int silenceMs);
    void keepLines();

    QProcess process_;
    std::vector<QString> lines_;
    int answerMs_;
};

}  // namespace zv::test
