/*
 * Talks to a child program line by line: ask writes a command, then waitFor scans the kept lines
 * and has readMore fetch new ones until a line matches. Lines enter the list through keepLines
 * alone and are never removed, so an index taken earlier stays good. The constructor starts the
 * program; finish or the destructor ends it.
 */
#include "tests/support/tool_conversation.h"

#include "tests/support/build_paths.h"

namespace zv::test {

ToolConversation::ToolConversation(const char* program, const QString& display, const QStringList& arguments,
                                   int answerMs)
    : answerMs_(answerMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(programPath(program), arguments);
}

ToolConversation::~ToolConversation()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(answerMs_))
        process_.kill();
    process_.waitForFinished();
}

std::optional<QString> ToolConversation::waitFor(const QString& prefix, std::size_t from, int silenceMs)
{
    for (;;) {
        for (std::size_t i = from; i < lines_.size(); ++i) {
            if (lines_[i].startsWith(prefix))
                return lines_[i];
        }
        // The lines so far are checked, so the next round looks only at those readMore adds.
        from = lines_.size();
        if (!readMore(silenceMs < 0 ? answerMs_ : silenceMs))
            return std::nullopt;
    }
}

std::optional<QString> ToolConversation::ask(const QString& command, const QString& answer)
{
    // Taken before the write, so a line kept earlier with the same prefix does not pass for this
    // answer.
    const std::size_t from = lines_.size();
    process_.write((command + QLatin1Char('\n')).toUtf8());
    return waitFor(answer, from);
}

int ToolConversation::finish()
{
    process_.closeWriteChannel();
    const bool ended = process_.waitForFinished(answerMs_);
    // Done even after a timeout, so lines() has the output that arrived before the -1.
    keepLines();
    if (!ended || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

bool ToolConversation::readMore(int silenceMs)
{
    // A part of a line is read on; the tool's end leaves what it wrote last to be kept.
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning
           && process_.waitForReadyRead(silenceMs)) {
    }
    if (!process_.canReadLine())
        return false;
    keepLines();
    return true;
}

void ToolConversation::keepLines()
{
    while (process_.canReadLine())
        lines_.push_back(QString::fromUtf8(process_.readLine()).trimmed());
}

}  // namespace zv::test
