/*
 * Submits played songs one line at a time on an idle-priority thread and keeps the unsent ones in
 * a backlog file. Each line lives twice: in backlog_, and as a heap copy in the thread's queue.
 * The worker never touches backlog_; it posts results through the host, and ScrobblerResult
 * removes the line that was submitted or dropped. Stop ends the pauses, empties the queue, frees
 * the thread and then saves what backlog_ still holds, so a line without a handled result is kept
 * for a later start.
 */
#include "theater/window/exports/scrobble_worker.h"

#include "foundation/files/safe_save.h"
#include "foundation/text/log.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/clock/clock.h"

#include <QFile>

#include <algorithm>
#include <chrono>

namespace {

// A line of fewer than six fields is one the client never sends.
bool isMalformed(const QString& line)
{
    return line.split(QLatin1Char('|')).size() < 6;
}

// The longest stretch a pause sleeps before it reads the clock again: a test's fake clock moves
// without waking the worker.
constexpr std::chrono::milliseconds kPauseSlice(50);

}  // namespace

TScrobbleWorker::TScrobbleWorker(TScrobbler& client, TScrobbleHost& host, QString backlogFile)
    : client_(client), host_(host), backlogFile_(std::move(backlogFile))
{
    thScrobbler_.Name = QStringLiteral("thScrobbler");
    thScrobbler_.Priority = TThreadPriority::tpIdle;
    thScrobbler_.CreateSuspended = true;
    thScrobbler_.Synchronized = false;
    thScrobbler_.OnProcessItem
        = [this](TkxListThread* sender, void* item, bool& ok) { thScrobblerProcessItem(sender, item, ok); };
}

TScrobbleWorker::~TScrobbleWorker()
{
    if (!stopped_)
        Stop();
}

void TScrobbleWorker::LoadBacklog()
{
    LogLine(QStringLiteral("Loading last.fm backlog"));
    LogLine(QStringLiteral("Start loading Last.fm submission backlog"));
    backlogKnown_ = true;
    QFile file(backlogFile_);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
            if (!line.isEmpty())
                backlog_.append(line);
        }
    }
    // Only the first lines are queued; the rest stay in backlog_ and are written back by Stop.
    const int queued = std::min<int>(kQueuedAtStart, int(backlog_.size()));
    for (int i = 0; i < queued; ++i)
        thScrobbler_.GetThread()->Add(new QString(backlog_.at(i)), true);
    LogLine(QStringLiteral("End loding Last.fm submission backlog"));
    LogLine(QStringLiteral("End Loading last.fm backlog"));
}

bool TScrobbleWorker::QueueScrobble(const QString& line)
{
    if (client_.UsePlayer || host_.ExternalPlayerKeepsSongs() || stopped_)
        return true;
    backlog_.append(line);
    backlogKnown_ = true;
    // The queue gets its own heap copy, which thScrobblerProcessItem or Stop deletes.
    thScrobbler_.GetThread()->Add(new QString(line), true);
    return true;
}

void TScrobbleWorker::ScrobblerResult(std::unique_ptr<TScrobbleResult> result)
{
    if (host_.Closing() || !result)
        return;
    switch (result->What) {
    case TScrobbleResult::Refresh:
        break;
    case TScrobbleResult::Response:
        client_.SetLastResult(result->Text);
        break;
    case TScrobbleResult::Submitted:
        // Removes one entry only, so an equal line queued twice keeps its second entry until that
        // one is answered too.
        backlog_.removeOne(result->Text);
        client_.SetLastResult(QStringLiteral("OK"));
        break;
    case TScrobbleResult::Malformed:
        backlog_.removeOne(result->Text);
        client_.SetLastResult(QStringLiteral("Malformed entry dropped"));
        break;
    }
    host_.RefreshScrobblerPage();
}

void TScrobbleWorker::Stop()
{
    stopped_ = true;
    client_.Stop();
    {
        // With the mutex held for the notify, a pause is either already waiting and wakes, or has
        // yet to check stopped_ and finds it set.
        std::lock_guard lock(pauseMutex_);
        pauseEnded_.notify_all();
    }
    // The lines still queued are in the backlog; their copies go with the queue.
    TkxListThread* worker = thScrobbler_.GetThread();
    // The lock is held until the queue is empty, so the worker cannot take a copy that is being
    // deleted here.
    TkxList& queue = worker->Lock();
    for (int i = 0; i < queue.Count(); ++i)
        delete static_cast<QString*>(queue.GetItem(i));
    queue.ClearItems();
    worker->Unlock();
    thScrobbler_.FreeThread();
    // If no backlog was loaded and no line was added, saving would replace the stored lines with
    // an empty file.
    if (backlogKnown_)
        saveBacklog();
}

int TScrobbleWorker::QueuedCount()
{
    if (!busy_ || stopped_)
        return 0;
    // The one added is the line being processed, which counts during its pauses too: three waiting
    // lines give 4.
    return thScrobbler_.GetThread()->GetCount() + 1;
}

void TScrobbleWorker::thScrobblerProcessItem(TkxListThread*, void* item, bool& ok)
{
    ok = false;
    // Takes over the queue's copy, so it is freed whichever way process returns.
    const std::unique_ptr<QString> line(static_cast<QString*>(item));
    busy_ = true;
    process(*line);
    busy_ = false;
}

void TScrobbleWorker::process(const QString& line)
{
    if (!client_.Enabled || client_.UsePlayer || host_.Closing() || stopped_)
        return;
    post(TScrobbleResult::Refresh);
    // Earlier failures slow down the next line as well: at level 3 it waits three steps before its
    // first try.
    if (client_.RetryLevel() >= 1 && pause(client_.RetryLevel() * kLevelStepMs))
        return;
    bool rejected = false;
    bool malformed = false;
    // A failure without rejection tries the same line again after a pause that grows with the
    // level, up to kMaxLevel steps.
    while (!client_.Submit(line, rejected)) {
        // The field count matters only after a rejection: "a|b|c|d|e" has five fields, so it is
        // dropped for good instead of failing again at every start.
        if (rejected && isMalformed(line)) {
            malformed = true;
            break;
        }
        client_.SetRetryLevel(std::min(kMaxLevel, client_.RetryLevel() + 1));
        post(TScrobbleResult::Response, client_.Status());
        // The client gives up an item that keeps failing: it stays in the backlog for a later
        // start, and the worker goes on with the next one after the pause.
        if (pause(client_.RetryLevel() * kLevelStepMs) || rejected)
            return;
    }
    // A success lowers the level by one, to kLevelAfterSuccess at most and never below 0; a
    // malformed line says nothing about the service and leaves it as it is.
    if (!malformed)
        client_.SetRetryLevel(std::clamp(client_.RetryLevel() - 1, 0, kLevelAfterSuccess));
    post(malformed ? TScrobbleResult::Malformed : TScrobbleResult::Submitted, line);
    pause(kSubmitGapMs);
}

bool TScrobbleWorker::pause(int milliseconds)
{
    const std::int64_t deadline = vcl::ClockMs() + milliseconds;
    pauseEnds_ = deadline;
    std::unique_lock lock(pauseMutex_);
    // The clock is read again after each slice, so an early wake-up does not shorten the pause;
    // only stopped_ does.
    while (!stopped_ && vcl::ClockMs() < deadline)
        pauseEnded_.wait_for(lock, kPauseSlice);
    pauseEnds_ = 0;
    return stopped_;
}

void TScrobbleWorker::post(TScrobbleResult::Kind what, const QString& text)
{
    auto result = std::make_unique<TScrobbleResult>();
    result->What = what;
    result->Text = text;
    host_.PostScrobblerResult(std::move(result));
}

void TScrobbleWorker::saveBacklog() const
{
    QByteArray content;
    // The newline after the last line gives LoadBacklog an empty last piece, which it skips.
    for (const QString& line : backlog_)
        content += line.toUtf8() + '\n';
    SaveFileSafely(backlogFile_, content, 0);
}
