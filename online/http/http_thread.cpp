/*
 * Carries HTTP requests on worker threads and lets a caller wait for them by polling. The
 * constructor behind the factories starts the thread; Execute leaves its answer in result_ or
 * stream_, and DoTerminate then raises done_. Those two members have no lock, so the waiting side
 * must see IsDone before reading them. Get and TestConnection poll one thread, while the list
 * operations hand a start and a finish step to runRounds, which revisits the items until all are
 * finished.
 */
#include "online/http/http_thread.h"

#include "foundation/files/streams.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/system_services.h"
#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "online/http/http_cache.h"
#include "online/http/site_access.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace {

constexpr int kPollMs = 40;
constexpr int kRoundMs = 200;
constexpr int kListTimeoutSeconds = 5;

// A reply that breaks off midway can still have status 200 and some text, so Failed is tested as
// well. Empty text is not stored because the readers of the cache take an empty answer for a miss.
bool cacheable(const TkxHTTPThread& thread, const QByteArray& text)
{
    return gHttpCache && !text.isEmpty() && !thread.Failed() && thread.StatusCode() == 200;
}

// Waits up to kPollMs for the thread to end, serving the waiting thread's messages when asked.
void pollWait(const TkxHTTPThread& thread, bool processMessages)
{
    WaitForHandle([&thread] { return thread.IsDone(); }, kPollMs, processMessages);
}

// The thread is set exactly while the state is Running. A start step may leave the slot
// NotStarted, to be tried again next round, or set it Finished without a thread when the item
// needs no request.
struct Slot {
    enum class State { NotStarted, Running, Finished };
    State state = State::NotStarted;
    std::unique_ptr<TkxHTTPThread> thread;
};

// The rounds of the list operations: every round visits all items in order, starting the ones
// `start` may start and finishing the ones whose thread is done, then sleeps; they end when all
// are finished or the program is closing (threads still running are then left to end alone).
template <typename Start, typename Finish>
void runRounds(TXStringList& list, Start start, Finish finish)
{
    // Sized once, whereas the loop below asks for Count again each time, so the list must keep its
    // length until the rounds end.
    std::vector<Slot> slots(static_cast<size_t>(list.Count()));
    for (;;) {
        if (gAppState.load() > 1)
            break;
        bool open = false;
        for (int i = 0; i < list.Count(); ++i) {
            Slot& slot = slots[static_cast<size_t>(i)];
            if (slot.state == Slot::State::NotStarted)
                start(i, slot);
            if (slot.state == Slot::State::Running && slot.thread->IsDone()) {
                finish(i, *slot.thread);
                // Frees the thread object, and with it a stream the finish step has not taken.
                slot.thread.reset();
                slot.state = Slot::State::Finished;
            }
            // An item that start could not start keeps the rounds going. With item 0 cached, item
            // 1 running and item 2 refused, open is true, and item 2 gets another try in the next
            // round.
            open = open || slot.state != Slot::State::Finished;
        }
        if (!open)
            break;
        SleepMs(kRoundMs);
    }
    for (Slot& slot : slots) {
        // After a normal end no slot holds a thread; those found here were still running when the
        // program began to close.
        if (slot.thread)
            TkxHTTPThread::Abandon(std::move(slot.thread));
    }
}

void run(Slot& slot, std::unique_ptr<TkxHTTPThread> thread)
{
    slot.thread = std::move(thread);
    slot.state = Slot::State::Running;
}

}  // namespace

TkxHTTPThread::TkxHTTPThread(Mode mode, const QString& url, int timeoutSeconds, const QString& acceptType,
                             TThreadPriority priority, const QString& userName, const QString& password)
    : TkxThread(false), mode_(mode), url_(url), acceptType_(acceptType), http_(timeoutSeconds)
{
    http_.SetCredentials(userName, password);
    if (mode_ == Mode::Download)
        stream_ = std::make_unique<TMemoryStreamW>();
    SetName(QStringLiteral("HTTP"));
    SetPriority(priority);
    // Must stay last: Execute may run at once and reads the mode, the stream and the client's
    // credentials from the new thread.
    Start();
}

// Nothing here aborts the request, so freeing a running object blocks until the request ends. Use
// Cancel first to shorten the wait, or Abandon to avoid it.
TkxHTTPThread::~TkxHTTPThread()
{
    // The thread uses the members: it must have ended before they go.
    WaitFor(-1, false);
}

std::unique_ptr<TkxHTTPThread> TkxHTTPThread::Create(const QString& URL, int TimeoutSeconds,
                                                     const QString& AcceptType)
{
    // The constructor is private, which rules out std::make_unique here and in the other
    // factories.
    return std::unique_ptr<TkxHTTPThread>(
        new TkxHTTPThread(Mode::Text, URL, TimeoutSeconds, AcceptType, TThreadPriority::tpLowest));
}

std::unique_ptr<TkxHTTPThread> TkxHTTPThread::CreateLengthQuery(const QString& URL, int TimeoutSeconds)
{
    return std::unique_ptr<TkxHTTPThread>(new TkxHTTPThread(
        Mode::Length, URL, TimeoutSeconds, QStringLiteral("*/*"), TThreadPriority::tpLowest));
}

std::unique_ptr<TkxHTTPThread> TkxHTTPThread::CreateDownload(const QString& URL, int TimeoutSeconds,
                                                             TThreadPriority Priority)
{
    return std::unique_ptr<TkxHTTPThread>(
        new TkxHTTPThread(Mode::Download, URL, TimeoutSeconds, QStringLiteral("*/*"), Priority));
}

std::unique_ptr<TkxHTTPThread> TkxHTTPThread::CreateAuthorizedDownload(const QString& URL, int TimeoutSeconds,
                                                                       const QString& UserName,
                                                                       const QString& Password)
{
    return std::unique_ptr<TkxHTTPThread>(new TkxHTTPThread(Mode::Download, URL, TimeoutSeconds,
                                                            QStringLiteral("*/*"), TThreadPriority::tpLowest,
                                                            UserName, Password));
}

std::unique_ptr<TkxHTTPThread> TkxHTTPThread::CreateTest(const QString& Host, int TimeoutSeconds,
                                                         const QString& AcceptType)
{
    return std::unique_ptr<TkxHTTPThread>(
        new TkxHTTPThread(Mode::Test, Host, TimeoutSeconds, AcceptType, TThreadPriority::tpNormal));
}

void TkxHTTPThread::Execute()
{
    try {
        switch (mode_) {
        case Mode::Test:
            result_ = http_.TestConnection(url_, acceptType_) ? "OK" : "ERROR";
            break;
        case Mode::Length:
            result_ = QByteArray::number(http_.GetContentLength(url_, acceptType_));
            break;
        case Mode::Download:
            http_.GetStream(url_, stream_.get(), acceptType_, false);
            break;
        case Mode::Text:
            result_ = http_.GetText(url_, acceptType_, false);
            break;
        }
    } catch (const std::exception&) {
        // The exception ends here on the worker. In the modes that fill result_ it is still empty
        // then, so a text GET looks like no reply and a connection test like a failed one.
        LogError(QStringLiteral("Exception in HTTP-Thread::Execute") + url_);
    }
}

// done_ is raised after the base class has finished its part, since IsDone tells the owner that
// results may be read. IsDone compares with exactly 1, so this must run once per object.
void TkxHTTPThread::DoTerminate()
{
    TkxThread::DoTerminate();
    done_.fetch_add(1);
}

// This does not mark the thread as done; the caller must go on waiting for IsDone.
void TkxHTTPThread::Cancel()
{
    http_.Abort();
}

void TkxHTTPThread::Abandon(std::unique_ptr<TkxHTTPThread> Thread)
{
    // When Orphan answers false, ownership stays with the parameter and the object is freed on
    // return.
    if (Thread && Thread->Orphan())
        Thread.release();  // frees itself when its thread ends
}

std::unique_ptr<TMemoryStreamW> TkxHTTPThread::TakeStream()
{
    return std::move(stream_);
}

QByteArray TkxHTTPThread::Get(const QString& URL, bool ProcessMessages, int TimeoutSeconds, bool UseCache,
                              const TkxHTTPCancelEvent& OnCancel, int* StatusCode)
{
    QByteArray text;
    Get(URL, ProcessMessages, text, QStringLiteral("text/html"), TimeoutSeconds, UseCache, OnCancel,
        StatusCode);
    return text;
}

bool TkxHTTPThread::Get(const QString& URL, bool ProcessMessages, QByteArray& Text, const QString& AcceptType,
                        int TimeoutSeconds, bool UseCache, const TkxHTTPCancelEvent& OnCancel,
                        int* StatusCode)
{
    Text.clear();
    if (StatusCode)
        *StatusCode = 0;
    try {
        if (UseCache && gHttpCache) {
            Text = gHttpCache->Get(URL, 0);
            if (!Text.isEmpty()) {
                if (StatusCode)
                    *StatusCode = 200;
                return true;
            }
        }
        // If the callback throws, leaving this scope frees the object, whose destructor waits for
        // the request before the handler below logs.
        const auto thread = Create(URL, TimeoutSeconds, AcceptType);
        bool cancelled = false;
        while (!thread->IsDone()) {
            // Asked before the first wait, so a cancel that is already due takes effect without a
            // 40 ms delay. The client is in use on the worker, so the callback may call just the
            // members meant for any thread, such as BytesRead or Close.
            if (OnCancel && OnCancel(&thread->http_)) {
                thread->Cancel();
                cancelled = true;
                break;
            }
            pollWait(*thread, ProcessMessages);
        }
        // Passes at once after a normal end. After a cancel it waits for the worker to stop,
        // without serving messages, because the result may not be read earlier.
        while (!thread->IsDone())
            pollWait(*thread, false);
        Text = thread->ResultText();
        if (StatusCode)
            *StatusCode = thread->StatusCode();
        // A cancelled request is never stored, even if its reply was complete by then.
        if (UseCache && !cancelled && cacheable(*thread, Text))
            gHttpCache->Put(URL, Text);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTP-Thread::Get") + URL);
    }
    return !Text.isEmpty();
}

bool TkxHTTPThread::TestConnection(const QString& Host, bool ProcessMessages, int TimeoutSeconds,
                                   const TkxHTTPCancelEvent& OnCancel)
{
    return TestConnection(Host, ProcessMessages, QStringLiteral("text/html"), TimeoutSeconds, OnCancel);
}

// Unlike Get, this catches nothing: an exception from the callback reaches the caller.
bool TkxHTTPThread::TestConnection(const QString& Host, bool ProcessMessages, const QString& AcceptType,
                                   int TimeoutSeconds, const TkxHTTPCancelEvent& OnCancel)
{
    const auto thread = CreateTest(Host, TimeoutSeconds, AcceptType);
    while (!thread->IsDone()) {
        if (OnCancel && OnCancel(&thread->http_))
            thread->Cancel();  // and on: the loop ends once the thread has
        else
            pollWait(*thread, ProcessMessages);
    }
    return thread->ResultText() == "OK";
}

// If the program closes before the rounds end, unfinished items still hold their URLs.
void TkxHTTPThread::GetTexts(TXStringList& List, bool UseCache)
{
    const bool useCache = UseCache && gHttpCache;
    runRounds(
        List,
        [&](int i, Slot& slot) {
            const QString url = List.Get(i);
            if (useCache) {
                // Looked up again in each round, so a waiting duplicate can be answered by the
                // reply its twin has just stored.
                const QByteArray cached = gHttpCache->Get(url, 0);
                if (!cached.isEmpty()) {
                    List.Put(i, QString::fromUtf8(cached));
                    slot.state = Slot::State::Finished;
                    return;
                }
            }
            if (GetAccessToUrl(url))
                run(slot, Create(url, kListTimeoutSeconds));
        },
        [&](int i, TkxHTTPThread& thread) {
            // The item still holds its URL until Put below replaces it, and the access must be
            // freed for the same URL it was taken for.
            const QString url = List.Get(i);
            FreeAccessToUrl(url);
            // A broken reply becomes empty text here, whereas Get hands over what arrived. An
            // error page such as a 404 is put into the list but not cached.
            const QByteArray text = thread.Failed() ? QByteArray() : thread.ResultText();
            if (useCache && cacheable(thread, text))
                gHttpCache->Put(url, text);
            List.Put(i, QString::fromUtf8(text));
        });
}

void TkxHTTPThread::GetStreams(TXStringList& List)
{
    runRounds(
        List,
        [&](int i, Slot& slot) {
            if (List.GetObject(i)) {
                slot.state = Slot::State::Finished;
                return;
            }
            if (GetAccessToUrl(List.Get(i)))
                run(slot, CreateDownload(List.Get(i), kListTimeoutSeconds));
        },
        [&](int i, TkxHTTPThread& thread) {
            FreeAccessToUrl(List.Get(i));
            // Taken before runRounds frees the thread. A failed or empty download's stream is
            // freed at the end of this step; otherwise release passes it to the list item.
            std::unique_ptr<TMemoryStreamW> stream = thread.TakeStream();
            if (!thread.Failed() && stream && stream->Size() > 0)
                List.PutObject(i, stream.release());
        });
}

// Takes no site access, so the first round starts a thread for every item that needs a query: 50
// such URLs mean 50 threads.
void TkxHTTPThread::GetContentLengths(TXStringList& List)
{
    runRounds(
        List,
        [&](int i, Slot& slot) {
            if (List.Get(i).isEmpty() || List.GetObject(i))
                slot.state = Slot::State::Finished;
            else
                run(slot, CreateLengthQuery(List.Get(i), kListTimeoutSeconds));
        },
        [&](int i, TkxHTTPThread& thread) {
            const QByteArray text = thread.ResultText();
            if (!thread.Failed() && !text.isEmpty()) {
                const int length = TextToIntDef(QString::fromLatin1(text), 0, true);
                // The number itself sits in the pointer, so it must never be freed or followed. A
                // length of 0 becomes a null object, which looks the same as an item without an
                // answer.
                List.PutObject(i, reinterpret_cast<void*>(static_cast<std::intptr_t>(length)));
            }
        });
}
