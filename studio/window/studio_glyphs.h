#pragma once

// The style's standard glyphs that the studio's buttons carry in place of captions. Reading a
// glyph reads a picture, and the first picture a process reads makes Qt load every image-format
// plug-in of the system with their libraries; the window shows its first frame without them
// and sets the glyphs in its deferred start. Main thread only.

#include <QStyle>

class QAbstractButton;

// Gives face the glyph: at once once ShowStudioGlyphs has run, else when it runs.
void SetStudioGlyph(QAbstractButton* face, QStyle::StandardPixmap glyph);

// Sets every glyph waiting for a button that still exists; later ones are set at once.
void ShowStudioGlyphs();
