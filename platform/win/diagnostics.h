#pragma once

// Where the layer reports what it drops (a malformed message from a peer, a peer of another
// user). The platform layer sits below the program's log, so the program points this at its
// log writer at start; until then warnings go to Qt's message handler.

#include <QString>

namespace win {

using WarningSink = void (*)(const QString& text);

// Any thread. Null restores the default.
void SetWarningSink(WarningSink sink);

// Reports one warning through the current sink. Any thread.
void ReportWarning(const QString& text);

}  // namespace win
