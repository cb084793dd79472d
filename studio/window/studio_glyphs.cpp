/*
 * Puts standard style icons on buttons, holding requests back in a list until one call releases
 * them and lets later ones through directly.
 */
#include "studio/window/studio_glyphs.h"

#include <QAbstractButton>
#include <QPointer>

#include <utility>
#include <vector>

namespace {

bool gShown = false;
// A QPointer turns null when its button is deleted while waiting.
std::vector<std::pair<QPointer<QAbstractButton>, QStyle::StandardPixmap>> gWaiting;

void setGlyph(QAbstractButton* face, QStyle::StandardPixmap glyph)
{
    face->setIcon(face->style()->standardIcon(glyph));
}

}  // namespace

void SetStudioGlyph(QAbstractButton* face, QStyle::StandardPixmap glyph)
{
    if (gShown)
        setGlyph(face, glyph);
    else
        gWaiting.emplace_back(face, glyph);
}

void ShowStudioGlyphs()
{
    gShown = true;
    for (const auto& [face, glyph] : std::exchange(gWaiting, {}))
        if (face)
            setGlyph(face, glyph);
}
