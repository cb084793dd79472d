// The settings object's fonts and form placements: the stored records converted to and from
// Qt's fonts and widgets.
#include "foundation/system/settings_store.h"

#include "foundation/system/settings_key_restorer.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/window_frame.h"
#include "platform/win/win_types.h"

#include <QFont>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QString kObjectStore = QStringLiteral("Object Store");

constexpr int kFontRecordSize = 60;
constexpr int kFaceNameOffset = 28;
constexpr int kFaceNameSize = 32;
// Records hold heights in pixels of the 96-dots-per-inch screen they were made for.
constexpr double kDotsPerPoint = 96.0 / 72.0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t FIXED_PITCH = 1;

QByteArray fontRecord(const QFont& font)
{
    QByteArray record(kFontRecordSize, '\0');
    char* bytes = record.data();
    const int pixels = font.pixelSize() > 0
        ? font.pixelSize()
        : int(std::nearbyint(std::max(font.pointSizeF(), 0.0) * kDotsPerPoint));
    // A negative height is the character height, the form the font dialogs store.
    qToLittleEndian<std::int32_t>(-pixels, bytes);
    qToLittleEndian<std::int32_t>(std::int32_t(font.weight()), bytes + 16);
    bytes[20] = font.italic() ? 1 : 0;
    bytes[21] = font.underline() ? 1 : 0;
    bytes[22] = font.strikeOut() ? 1 : 0;
    bytes[23] = char(DEFAULT_CHARSET);
    bytes[27] = font.fixedPitch() ? char(FIXED_PITCH) : 0;
    // The face name, cut at a character boundary to leave room for its terminating zero.
    const QString family = font.family();
    QByteArray face;
    for (qsizetype i = 0; i < family.size(); ++i) {
        const qsizetype length = family.at(i).isHighSurrogate() && i + 1 < family.size() ? 2 : 1;
        const QByteArray next = family.mid(i, length).toUtf8();
        if (face.size() + next.size() > kFaceNameSize - 1)
            break;
        face += next;
        i += length - 1;
    }
    std::memcpy(bytes + kFaceNameOffset, face.constData(), size_t(face.size()));
    return record;
}

// False for a record whose face name has no terminating zero (no font can be made of it).
bool fontFromRecord(const char* bytes, QFont& font)
{
    const char* face = bytes + kFaceNameOffset;
    const void* end = std::memchr(face, 0, kFaceNameSize);
    if (!end)
        return false;
    QFont made;
    made.setFamily(QString::fromUtf8(face, static_cast<const char*>(end) - face));
    const std::int32_t height = qFromLittleEndian<std::int32_t>(bytes);
    if (height != 0 && height != std::numeric_limits<std::int32_t>::min())
        made.setPixelSize(std::abs(height));
    const std::int32_t weight = qFromLittleEndian<std::int32_t>(bytes + 16);
    made.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(std::min(weight, 1000)));
    made.setItalic(bytes[20] != 0);
    made.setUnderline(bytes[21] != 0);
    made.setStrikeOut(bytes[22] != 0);
    made.setFixedPitch((bytes[27] & 3) == FIXED_PITCH);
    font = made;
    return true;
}

// A stored rectangle that no monitor shows whole (its monitor is gone, or the layout changed)
// is moved onto the nearest monitor, shrunk to it when larger.
vcl::TRect fullyVisible(const vcl::TRect& rect)
{
    for (int i = 0; i < vcl::MonitorCount(); ++i) {
        const vcl::TRect area = vcl::Monitors(i).WorkareaRect;
        if (rect.Left >= area.Left && rect.Top >= area.Top && rect.Right <= area.Right
            && rect.Bottom <= area.Bottom)
            return rect;
    }
    const vcl::TRect area = vcl::MonitorNearestRect(rect).WorkareaRect;
    const int width = std::min(rect.Width(), area.Width());
    const int height = std::min(rect.Height(), area.Height());
    const int left = std::clamp(rect.Left, area.Left, area.Right - width);
    const int top = std::clamp(rect.Top, area.Top, area.Bottom - height);
    return vcl::Bounds(left, top, width, height);
}

}  // namespace

bool TkxIniFile::ReadFont(const QString& name, QFont& font)
{
    SettingsKeyRestorer restore(*this);
    try {
        char record[kFontRecordSize] = {};
        return OpenKey(kObjectStore, true) && ReadBinaryData(name, record, kFontRecordSize) == kFontRecordSize
            && fontFromRecord(record, font);
    } catch (const registry::ERegistryException&) {
        return false;
    }
}

bool TkxIniFile::WriteFont(const QString& name, const QFont& font)
{
    SettingsKeyRestorer restore(*this);
    if (!OpenKey(kObjectStore, true))
        return false;
    const QByteArray record = fontRecord(font);
    return WriteBinaryData(name, record.constData(), int(record.size()));
}

void TkxIniFile::RestoreFormPlacement(const QString& name, QWidget& form)
{
    WindowPlacement placement;
    if (!ReadPlacement(name, placement))
        return;
    if (placement.normalBottom != 0) {
        const vcl::TRect stored = vcl::Rect(placement.normalLeft, placement.normalTop, placement.normalRight,
                                            placement.normalBottom);
        vcl::SetFrameGeometry(form, fullyVisible(stored).ToQRect());
    }
    if (placement.flags == WPF_RESTORETOMAXIMIZED)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

void TkxIniFile::SaveFormPlacement(const QString& name, const QWidget& form)
{
    // The frame rectangle a maximised or minimised form returns to, with Right and Bottom just
    // outside it as the record keeps them.
    const QRect normal = vcl::NormalFrameGeometry(form);
    WindowPlacement placement;
    placement.length = sizeof(WindowPlacement);
    placement.flags = form.isMaximized() ? WPF_RESTORETOMAXIMIZED : 0;
    placement.showCmd = form.isMaximized() ? win::SW_SHOWMAXIMIZED
        : form.isMinimized()               ? win::SW_SHOWMINIMIZED
                                           : win::SW_SHOWNORMAL;
    placement.minPositionX = placement.minPositionY = -1;
    placement.maxPositionX = placement.maxPositionY = -1;
    placement.normalLeft = normal.left();
    placement.normalTop = normal.top();
    placement.normalRight = normal.right() + 1;
    placement.normalBottom = normal.bottom() + 1;
    WritePlacement(name, placement);
}
