/*
 * Gives a widget a constant opacity, optionally with one colour masked out, and makes it plain
 * again. The layered flag is a dynamic property on the widget itself, separate from the opacity
 * and mask that produce the visible effect.
 */
#include "drawing/layered_windows.h"

#include "platform/vcl/window_system.h"

#include <QBitmap>

#include <algorithm>

namespace {

// The extended-style flag of a layered window, kept on the widget.
const char* const kLayeredProperty = "zvLayered";

// Going back to plain also undoes both effects; going layered changes only the flag, so the caller
// sets the opacity.
void setLayered(QWidget& window, bool layered)
{
    window.setProperty(kLayeredProperty, layered);
    if (!layered) {
        vcl::SetWindowOpacity(window, 1.0);
        window.clearMask();
    }
}

}  // namespace

bool BindLayeredWindowFunctions()
{
    return true;
}

bool IsLayeredWindow(const QWidget& Window)
{
    return Window.property(kLayeredProperty).toBool();
}

void ShowLayeredBitmap(vcl::TOwnerDrawSurface& Form, const QImage& Bitmap)
{
    setLayered(Form, true);
    Form.Front() = Bitmap.convertToFormat(QImage::Format_ARGB32);
    vcl::SetWindowOpacity(Form, 254 / 255.0);
    Form.PresentAll();
}

void SetLayeredAlpha(QWidget& Form, int Alpha)
{
    // 255 and 300 both become 254, and -5 becomes 0.
    vcl::SetWindowOpacity(Form, std::clamp(std::min(254, Alpha), 0, 255) / 255.0);
}

bool SetLayeredAttributes(QWidget& Window, int Alpha, vcl::TColor KeyColor)
{
    if (Alpha == 255) {
        setLayered(Window, false);
        return true;
    }
    setLayered(Window, true);
    if (KeyColor != vcl::clNone) {
        if (auto* surface = dynamic_cast<vcl::TOwnerDrawSurface*>(&Window);
            surface && !surface->Front().isNull()) {
            const QColor key = vcl::ToQColor(KeyColor);
            // The comparison takes whole 32-bit values and key.rgb() has alpha 255, so the
            // picture's own alpha is dropped first.
            const QImage keyMask = surface->Front()
                                       .convertToFormat(QImage::Format_RGB32)
                                       .createMaskFromColor(key.rgb(), Qt::MaskInColor);
            Window.setMask(QBitmap::fromImage(keyMask));
        }
    }
    vcl::SetWindowOpacity(Window, std::clamp(Alpha, 0, 255) / 255.0);
    return true;
}
