/*
 * Lays out and draws text with bracketed links, wrapping it into a box, or only measures it. A
 * cursor walks the text in runs: the main loop finds the end of a run, wraps if it does not fit,
 * draws it, and then handles the break, link or next run found there. Starting a line is the one
 * place that moves down, notices the no-wrap mark and decides that the box is full. The cursor
 * goes back to the caller, so a text that did not fit can be continued from there.
 */
#include "drawing/rich_text.h"

#include "drawing/colors.h"

namespace {

constexpr QChar kCr = QLatin1Char('\r');
constexpr QChar kLf = QLatin1Char('\n');
constexpr QChar kNoWrap = QChar(0x02);
constexpr QChar kNul = QChar(0);

bool isBreak(QChar c)
{
    return c == kCr || c == kLf;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A run ends before these (they begin the next run, or are handled at the run's end).
bool endsBefore(QChar c)
{
    return isBlank(c) || isBreak(c) || c == QLatin1Char('[') || c == QLatin1Char('(') || c == QLatin1Char('{')
        || c == kNul;
}

// A run ends after these, which it includes.
bool endsAfter(QChar c)
{
    // These stay with the word before them, so a line can break behind a hyphen or comma but does
    // not begin with one split off from its word.
    return QStringView(u"-,;.!?=").contains(c);
}

bool isUnderlinedTag(const QString& tag)
{
    // Lower-casing makes the match ignore case. "URL=x" matches by prefix, while "urls" does not,
    // since a bare "url" must be the whole tag. This decides the underline alone; the link event
    // is raised for other tags too.
    const QString t = tag.toLower();
    return t == QStringLiteral("artist") || t == QStringLiteral("tag") || t == QStringLiteral("url")
        || t.startsWith(QStringLiteral("url ")) || t.startsWith(QStringLiteral("url="))
        || t.startsWith(QStringLiteral("cmd=")) || t.startsWith(QStringLiteral("artisturl"));
}

class RichTextDrawer {
public:
    RichTextDrawer(TBitmap32& target, bool measure, int x, int y, int width, int height, const QString& text,
                   int pos, const TRichTextLinkEvent& onLink, TElemList* list, TColor32 color)
        : canvas_(target.Canvas()), measure_(measure), left_(x), top_(y), width_(width), text_(text),
          onLink_(onLink), list_(list), i_(pos), y_(y)
    {
        lineHeight_ = canvas_.TextHeight(QStringLiteral("IyHg"));
        // The lowest y at which a line still fits. With y 0, height 100 and line height 14 it is
        // 84, so lines go at 0, 17, 34, 51 and 68, and the one at 85 is refused.
        bottom_ = y + height - (lineHeight_ + 2);
        ellipsis_ = canvas_.TextWidth(QStringLiteral("..."));
        // The font colour and the clear brush stay set on the target's canvas afterwards; only the
        // link underline is undone.
        canvas_.Font.Color = WindowFromColor32(color);
        canvas_.Brush.Style = vcl::TBrushStyle::bsClear;
    }

    // Runs the drawing; answers the height and leaves the cursor where it stopped.
    int run()
    {
        if (newLine(false, true)) {
            mainLoop();
        }
        return y_ - top_ + lineHeight_ + 2;
    }

    int cursor() const { return i_; }

private:
    // Reads past the end as NUL, so looking one character ahead needs no bounds check.
    QChar at(int index) const { return index < text_.size() ? text_[index] : kNul; }
    // A NUL inside the text ends it just as its real end does.
    bool ended() const { return i_ >= text_.size() || text_[i_] == kNul; }

    void draw(int x, const QString& piece)
    {
        if (!measure_ && !piece.isEmpty()) {
            canvas_.TextOut(x, y_, piece);
        }
    }

    // Begins a new line; false when the drawing ends.
    bool newLine(bool advance, bool skipBlanks)
    {
        // Remembered before noWrap_ changes, because callers must learn whether the run they were
        // placing was thrown away with the rest of its line.
        leftNoWrap_ = noWrap_;
        // Still set here only when a no-wrap line ran out of room, as a regular break clears it
        // first. The rest of that line is replaced by the ellipsis, and the cursor moves behind
        // the break.
        if (noWrap_) {
            draw(x_, QStringLiteral(" ..."));
            noWrap_ = false;
            while (!ended() && !isBreak(text_[i_])) {
                ++i_;
            }
            if (!ended()) {
                ++i_;
                if (isBreak(at(i_))) {
                    ++i_;
                }
            }
            if (ended()) {
                return false;
            }
        }
        // Looked for before blanks are skipped, so the mark has to be the very first character of
        // the line.
        if (at(i_) == kNoWrap) {
            ++i_;
            noWrap_ = true;
        }
        x_ = left_;
        if (skipBlanks) {
            while (!ended() && isBlank(text_[i_])) {
                ++i_;
            }
        }
        if (ended()) {
            return false;
        }
        lineStart_ = i_;
        if (advance) {
            y_ += lineHeight_ + 3;
            // Measuring ignores the bottom, so it goes through the whole text whatever height was
            // passed.
            if (!measure_ && y_ > bottom_) {
                return false;
            }
        }
        return true;
    }

    // Width kept free at the right of a no-wrap line for the ellipsis that newLine() may add.
    int reserve() const { return noWrap_ ? ellipsis_ : 0; }

    // The end of the run that begins at i_ (its first character always belongs to it, unless
    // it is a break or, outside the start after a link, an opening bracket).
    int scanRun(bool forceFirst) const
    {
        // "foo-bar baz" splits into "foo-", "bar" and " baz": the hyphen closes its run, and the
        // blank opens the next. An empty run means a break, a link or the end is at the cursor,
        // which atRunEnd() then deals with.
        int k = i_;
        const QChar first = at(k);
        if (k >= text_.size() || first == kNul || isBreak(first)
            || (first == QLatin1Char('[') && !forceFirst)) {
            return k;
        }
        ++k;
        if (endsAfter(first)) {
            return k;
        }
        while (k < text_.size() && !endsBefore(text_[k])) {
            if (endsAfter(text_[k++])) {
                break;
            }
        }
        return k;
    }

    void mainLoop()
    {
        bool forceFirst = false;
        for (;;) {
            const int end = scanRun(forceFirst);
            forceFirst = false;
            QString piece = text_.mid(i_, end - i_);
            int w = canvas_.TextWidth(piece);
            // An empty run at the start of a line has nothing to move, so wrapping for it would
            // only add a blank line.
            const bool emptyAtLineStart = piece.isEmpty() && i_ == lineStart_;
            if (!emptyAtLineStart && x_ + w >= left_ + width_ - reserve()) {
                const int runStart = i_;
                if (!newLine(true, false)) {
                    return;
                }
                if (leftNoWrap_) {
                    continue;  // the run belonged to the skipped rest of the no-wrap line
                }
                i_ = runStart;
                // Drops the blank that separated the run from the previous line, so the new line
                // is not indented, and the width has to be taken again. The run is then drawn even
                // if it is still too wide, so a very long word cannot wrap forever.
                piece = piece.trimmed();
                w = canvas_.TextWidth(piece);
            }
            draw(x_, piece);
            x_ += w;
            i_ = end;
            if (!atRunEnd(forceFirst)) {
                return;
            }
        }
    }

    // Step 5 of the loop: what the character at the cursor does. False when the drawing ends.
    bool atRunEnd(bool& forceFirst)
    {
        // Loops because a link leaves the cursor on a character that needs the same treatment,
        // such as a break directly behind it.
        for (;;) {
            if (ended()) {
                return false;
            }
            const QChar c = text_[i_];
            if (isBreak(c)) {
                // Must be cleared before newLine(), which would otherwise draw an ellipsis and
                // skip the following line as well.
                noWrap_ = false;
                forceFirst = false;
                ++i_;
                const QChar next = at(i_);
                // CR LF and LF CR count as one break, while two equal characters make two and
                // leave an empty line.
                if ((c == kLf && next == kCr) || (c == kCr && next == kLf)) {
                    ++i_;
                }
                return newLine(true, true);
            }
            if (c == QLatin1Char('[') && !forceFirst) {
                switch (link(forceFirst)) {
                case LinkEnd::Ends:
                    return false;
                case LinkEnd::NewLine:
                    return true;
                case LinkEnd::Behind:
                    continue;
                }
            }
            // The character begins the next run (a "[" right behind a link as plain text).
            if (x_ > left_ + width_) {
                return newLine(true, true);
            }
            return true;
        }
    }

    enum class LinkEnd {
        Ends,  // the drawing ends
        NewLine,  // the link was dropped with the rest of a no-wrap line; a new line began
        Behind,  // the cursor is behind the closing bracket
    };

    LinkEnd link(bool& forceFirst)
    {
        const int close = text_.indexOf(QLatin1Char(']'), i_ + 1);
        // Without its closing bracket the link cannot be read, so drawing stops with the cursor
        // still on the "[".
        if (close < 0) {
            return LinkEnd::Ends;
        }
        const QString tag = text_.mid(i_ + 1, close - i_ - 1);
        // Tags of one or two characters, such as "[b]", are dropped without a trace, and the text
        // behind them is plain.
        if (tag.size() < 3) {
            i_ = close + 1;
            return LinkEnd::Behind;
        }
        // In "[url=x]Site[/url] more" the tag is "url=x", the link text "Site", and the cursor
        // ends on the blank behind "[/url]". Whatever stands in the second pair of brackets is
        // taken as the end tag without being compared.
        const int open = text_.indexOf(QLatin1Char('['), close + 1);
        const int closing = open < 0 ? -1 : text_.indexOf(QLatin1Char(']'), open + 1);
        if (closing < 0) {
            return LinkEnd::Ends;
        }
        QString linkText = text_.mid(close + 1, open - close - 1);
        int w = canvas_.TextWidth(linkText);
        // Link text is not split: it moves to the next line as a whole, so the event reports one
        // rectangle per link.
        if (x_ + w > left_ + width_ - reserve()) {
            if (!newLine(true, false)) {
                return LinkEnd::Ends;
            }
            if (leftNoWrap_) {
                // newLine() has already moved the cursor past this link, so the positions found
                // above no longer apply.
                return LinkEnd::NewLine;
            }
            linkText = linkText.trimmed();
            w = canvas_.TextWidth(linkText);
        }
        // Measuring raises no events, but x_ and the cursor advance below exactly as in drawing,
        // so both modes wrap alike.
        if (!measure_) {
            const vcl::TFontStyles style = canvas_.Font.Style;
            if (isUnderlinedTag(tag)) {
                canvas_.Font.Style = style | vcl::fsUnderline;
            }
            canvas_.TextOut(x_, y_, linkText);
            canvas_.Font.Style = style;
            if (onLink_) {
                onLink_(tag, linkText.trimmed(), x_, y_, w, lineHeight_, list_);
            }
        }
        x_ += w;
        i_ = closing + 1;
        // The character behind a link always begins plain text, even a "[".
        forceFirst = true;
        return LinkEnd::Behind;
    }

    vcl::TCanvas& canvas_;
    const bool measure_;
    const int left_;
    const int top_;
    const int width_;
    const QString& text_;
    const TRichTextLinkEvent& onLink_;
    TElemList* list_;
    // The cursor: index of the next character not yet handled.
    int i_;
    int x_ = 0;
    int y_;
    // Index at which the current line's text begins, after skipped blanks; it tells an empty run
    // at the line start from one further along.
    int lineStart_ = 0;
    bool noWrap_ = false;
    bool leftNoWrap_ = false;
    int lineHeight_ = 0;
    int bottom_ = 0;
    int ellipsis_ = 0;
};

}  // namespace

int DrawRichText(TBitmap32* Target, bool MeasureOnly, int X, int Y, int Width, int Height,
                 const QString& Text, int& Pos, const TRichTextLinkEvent& OnLink, TElemList* List,
                 TColor32 Color)
{
    // Pos is left as it was here. A Pos at the end of the text also lands here, so a caller
    // continuing a finished text gets height 0.
    if (Target == nullptr || Text.isEmpty() || Pos < 0 || Pos >= Text.size()) {
        return 0;
    }
    RichTextDrawer drawer(*Target, MeasureOnly, X, Y, Width, Height, Text, Pos, OnLink, List, Color);
    const int height = drawer.run();
    // Measuring moves Pos too, so a caller that measures and then draws the same text must set it
    // back in between.
    Pos = drawer.cursor();
    return height;
}
