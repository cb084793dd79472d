#pragma once

// The clipboard's text (Clipboard.AsText), on Qt's clipboard. Main thread only.

#include <QString>

namespace vcl {

QString ClipboardText();
void SetClipboardText(const QString& text);

}  // namespace vcl
