#include "platform/win/diagnostics.h"

#include <QDebug>

#include <atomic>

namespace win {

namespace {
std::atomic<WarningSink> gSink {nullptr};
}

void SetWarningSink(WarningSink sink)
{
    gSink.store(sink);
}

void ReportWarning(const QString& text)
{
    if (WarningSink sink = gSink.load())
        sink(text);
    else
        qWarning().noquote() << text;
}

}  // namespace win
