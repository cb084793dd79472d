#pragma once

// The quick-help overlay: speech bubbles over the dimmed screen, each explaining one element the
// painters registered (by its help id) and pointing at it. The bubbles are drawn on a work picture
// filled with the key colour fuchsia and blended over the screen at 192 of 255; fuchsia stays
// transparent. The first page shows the overview's entries, the second the details. Window thread
// only.

#include "foundation/process/help_texts.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <vector>

class QPaintDevice;

class TElems;

class TQuickHelpOverlay {
public:
    static constexpr int kOpacity = 192;
    static constexpr QRgb kKeyColor = 0xFFFF00FF;  // fuchsia
    static constexpr int kCornerRadius = 20;

    bool Mode = false;
    bool Page2 = false;
    // The finished overlay of the last paint; null while none.
    QImage HelpOverlay;

    // The bubbles of the page's entries (an entry whose help id has no element draws none),
    // blended over the screen (dimmed by the caller) into HelpOverlay, which is answered.
    const QImage& Paint(const QImage& screen, const THelpInfos2& infos, const TElems& elems,
                        const QFont& font, int margin);
    // The bubbles drawn last, each in client coordinates, and the text lines each shows (empty
    // lines left out), as drawn (for tests).
    std::vector<QRect> Bubbles;
    std::vector<QStringList> BubbleLines;

    // The bubble's size for the lines in the font: the widest line + 2 x margin wide, the lines'
    // heights (an empty line half) + 8 high; measured for the device drawn on (null: the screen).
    static QSize BubbleSize(const QStringList& lines, const QFont& font, int margin,
                            QPaintDevice* device = nullptr);

private:
    void drawBubble(QImage& work, const THelpInfo2& entry, const QRect& element, const QFont& font,
                    int margin);
};
