/*
 * Decides by the name of Qt's platform plugin which window requests are made, and keeps or drops
 * the rest. Opacity that cannot be shown is held as a widget property, and a message handler
 * filters the warnings Qt causes by itself.
 */
#include "platform/vcl/window_system.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

namespace vcl {

namespace {

const char* const kOpacityProperty = "zvWindowOpacity";

QtMessageHandler gNextHandler = nullptr;

// The platform window's stock answer to a request the platform does not implement.
void dropUnsupported(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Both the type and the prefix must match, so other warnings still reach the previous handler.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (gNextHandler)
        gNextHandler(type, context, message);
}

}  // namespace

bool WindowSystemPresent()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool WindowOpacityShown()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows")
        || platform == QLatin1String("cocoa");
}

void SetWindowOpacity(QWidget& window, double level)
{
    if (WindowOpacityShown()) {
        window.setWindowOpacity(level);
        return;
    }
    window.setProperty(kOpacityProperty, level);
}

double WindowOpacity(const QWidget& window)
{
    // A kept level wins over the widget's own opacity; it is present only if SetWindowOpacity ran
    // where opacity does not show.
    const QVariant kept = window.property(kOpacityProperty);
    return kept.isValid() ? kept.toDouble() : window.windowOpacity();
}

void RaiseWindow(QWidget& window)
{
    if (!window.isWindow() || WindowSystemPresent())
        window.raise();
}

void QuietWindowlessPlatform()
{
    if (WindowSystemPresent())
        return;
    // The previous handler is saved for forwarding. A second call would save dropUnsupported as
    // its own successor, and forwarding would recurse without end.
    gNextHandler = qInstallMessageHandler(dropUnsupported);
}

}  // namespace vcl
