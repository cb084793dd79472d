/*
 * Passes plain text to and from the clipboard of the running Qt application.
 */
#include "platform/vcl/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vcl {

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace vcl
