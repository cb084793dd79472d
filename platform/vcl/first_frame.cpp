#include "platform/vcl/first_frame.h"

#include "platform/vcl/clock/clock.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>
#include <utility>

namespace vcl {
namespace {

// Lives as a child of the window: it ends with it, or once it has run the work.
class TFirstFrame final : public QObject {
public:
    TFirstFrame(QWidget& window, std::function<void()> work)
        : QObject(&window), window_(window), work_(std::move(work)), timers_(Timers().Handle()),
          fallback_(Timers().StartTimer(kFirstFrameFallbackMs, [this] { run(); }))
    {
        // The paint may go to any widget of the window: one that its children cover whole
        // gets none.
        qApp->installEventFilter(this);
    }
    ~TFirstFrame() override { stopFallback(); }
    TFirstFrame(const TFirstFrame&) = delete;
    TFirstFrame& operator=(const TFirstFrame&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == &window_) {
            qApp->removeEventFilter(this);
            // Queued: the paint, and the frame's flush to the screen, are done first.
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void stopFallback()
    {
        if (const std::shared_ptr<TimerSource* const> timers = timers_.lock(); timers && fallback_)
            (*timers)->StopTimer(fallback_);
        fallback_ = 0;
    }

    void run()
    {
        if (!work_)
            return;
        qApp->removeEventFilter(this);
        stopFallback();
        const std::function<void()> work = std::exchange(work_, nullptr);
        deleteLater();
        work();
    }

    QWidget& window_;
    std::function<void()> work_;
    std::weak_ptr<TimerSource* const> timers_;
    int fallback_;
};

}  // namespace

void AfterFirstFrame(QWidget& window, std::function<void()> work)
{
    new TFirstFrame(*window.window(), std::move(work));
}

}  // namespace vcl
