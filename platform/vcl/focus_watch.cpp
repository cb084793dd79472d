/*
 * Turns the application's focus changes into enter and exit calls for one widget subtree,
 * comparing whether the old and the new focus widget lie inside it.
 */
#include "platform/vcl/focus_watch.h"

#include <QApplication>

namespace vcl {

TFocusWatch::TFocusWatch(QWidget* area, TFocusScope scope, std::function<void()> onEnter,
                         std::function<void()> onExit)
    : QObject(area), area_(area), scope_(scope), onEnter_(std::move(onEnter)), onExit_(std::move(onExit))
{
    connect(qApp, &QApplication::focusChanged, this, &TFocusWatch::focusChanged);
}

bool TFocusWatch::Contains(const QWidget* widget) const
{
    return widget && area_ && (widget == area_ || area_->isAncestorOf(widget));
}

void TFocusWatch::focusChanged(QWidget* old, QWidget* now)
{
    // Null on either side means the focus came from, or went to, no widget here, so no move within
    // the window took place.
    if (scope_ == TFocusScope::WithinWindow
        && (!old || !now || !area_ || old->window() != area_->window() || now->window() != area_->window()))
        return;
    const bool wasInside = Contains(old);
    const bool isInside = Contains(now);
    if (wasInside && !isInside && onExit_)
        onExit_();
    else if (!wasInside && isInside && onEnter_)
        onEnter_();
}

}  // namespace vcl
