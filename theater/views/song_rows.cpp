// One song row, from the left (speaker, number, lyrics state, title, artist) and from the right
// end backwards (playlist button, preview button, rating, time); the time cell of the song in
// play on its own; the skin icons of the rows.

#include "theater/views/song_list_renderer.h"

#include "audio/song_in_play.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "foundation/text/formatting.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/views/list_metrics.h"
#include "theater/views/rating_symbols.h"
#include "theater/views/song_list_owner.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <cmath>

namespace {

constexpr int kPlaylistButtonWidth = 17;
constexpr int kLyricsHelpId = 390;
constexpr int kArtistHelpId = 351;
constexpr int kRatingHelpId = 312;
constexpr int kPlaylistButtonHelpId = 324;

// The layer raised for the duration of a painter, lowered again however it returns.
class TLayerRaise {
public:
    // Without an element manager the delta becomes 0, so the destructor lowers exactly what was
    // raised here.
    explicit TLayerRaise(int delta) : delta_(gElemManager ? delta : 0)
    {
        if (delta_)
            gElemManager->RaiseLayer(delta_);
    }
    ~TLayerRaise()
    {
        if (delta_)
            gElemManager->LowerLayer(delta_);
    }
    // A copy would lower the layer a second time.
    TLayerRaise(const TLayerRaise&) = delete;
    TLayerRaise& operator=(const TLayerRaise&) = delete;

private:
    int delta_;
};

QString timeText(int seconds)
{
    return FormatDuration(seconds, false, true, false);
}

// The number right-aligned on two digits from the cell's left edge (see the renderer's header).
int numberX(int cellX, int number, int textWidth, int digitWidth)
{
    // With digitWidth 6 and cellX 100, a 7 of width 6 starts at 99 + 1 + 12 - 6 - 3 = 103, a 42 of
    // width 12 at 99, and a 123 of width 18 at 101 + 12 - 18 = 95. Three digits thus reach out of
    // the cell to the left, and a single digit sits half a digit left of the units place.
    const int cellLeft = number < 100 ? cellX - 1 : cellX + 1;
    if (number >= 10)
        return cellLeft + 2 * digitWidth - textWidth;
    return cellLeft + 1 + 2 * digitWidth - textWidth - digitWidth / 2;
}

// The time text of the song in play or of a song.
QString songTimeText(TTheaterViewServices& services, const TSongInPlay* inPlay, TSong* song)
{
    // Songs are compared by pointer. The song in play shows its position, or the remaining time
    // with a minus sign; another song shows its full length.
    if (inPlay && inPlay->Song == song) {
        if (services.GetShowRemainingTime())
            return QStringLiteral("-") + timeText(inPlay->GetRemainingSeconds());
        return timeText(inPlay->Position);
    }
    return timeText(song->Duration());
}

TElem* addClick(const vcl::TRect& rect, const QString& hint, int id, const TElemEvent& handler,
                std::intptr_t param, std::intptr_t value, int cursor)
{
    // Callers that go on to configure the element have to test for null, which is what they get
    // when there is no element manager.
    if (!gElemManager)
        return nullptr;
    return gElemManager->AddClickElem(rect, nullptr, hint, id, handler, param, value, cursor,
                                      ViewCursorControl());
}

}  // namespace

// Two cursors share the row: x moves right from the left edge, while right first moves left to
// reserve the cells at the end and then moves back as those cells are drawn. The reservations and
// the later steps therefore have to be changed together. TextRect is filled in when measuring too.
// Rows depend on the one before through LastArtist, so they must be drawn in list order.
void TSongListRenderer::DrawSongRow(vcl::TCanvas& Canvas, const vcl::TRect& RowRect, TSong* Song,
                                    vcl::TColor RowBackColor, TRenderFlags Options, bool RegisterElems,
                                    vcl::TRect& TextRect)
{
    const TLayerRaise layer(2);
    Options = EffectiveOptions(Options);
    const bool measure = Options.Has(render_flag::kMeasureOnly);
    const int m = gSpacing;
    const int rh = gLineHeight;
    const int rp = GetRowPitch();
    const int y0 = RowRect.Top + 1;

    Canvas.Brush.Color = RowBackColor;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    if (!measure && FillBackground)
        Canvas.FillRect(RowRect);

    // With the playlist and preview buttons on, a row ending at 300 leaves 300 - 17 - 23 = 260 for
    // the cells before them.
    int right = RowRect.Right;
    if (ShowPlaylistButton)
        right -= kPlaylistButtonWidth;
    if (Options.Has(render_flag::kPreviewButton))
        right -= 23;
    if (Options.Has(render_flag::kFavouriteMark))
        right -= 17;
    // With no cell at the row's end, the ordinary margin keeps the time or the stars off the edge.
    if (!ShowPlaylistButton && !Options.Has(render_flag::kPreviewButton)
        && !Options.Has(render_flag::kFavouriteMark))
        right -= m;

    const TSongInPlay* inPlay = services_.GetSongInPlay(Deck);
    const bool isInPlay = inPlay && inPlay->Song == Song;
    // Narrower than isInPlay: the deck must also be the current one and not idle. Bold text and
    // the cell that DrawPlayTime repaints depend on this, the highlight colour on isInPlay alone.
    const bool playing = isInPlay && services_.GetCurrentDeckIndex() == Deck && !services_.IsDeckIdle(Deck);
    const bool marked = Options.Has(render_flag::kSpeakerColumn) && MarkedSongs->ContainsObject(Song);
    // A fixed sample is measured instead of the song's own time, so the title's right edge does
    // not shift with the length of the time text.
    const int timeWidth
        = Options.Has(render_flag::kTimeColumn) ? Canvas.TextWidth(QStringLiteral("00:00")) + m / 2 : 0;

    // Bold is removed from the incoming style and this base is put back at the end, so a playing
    // row does not pass its bold on to the next one.
    const vcl::TFontStyles baseStyle = Canvas.Font.Style & ~vcl::TFontStyles(vcl::fsBold);
    Canvas.Font.Style = baseStyle;
    if (isInPlay) {
        Canvas.Font.Color = HighlightColor;
        if (playing)
            Canvas.Font.Style |= vcl::fsBold;
    } else if (marked && !Options.Has(render_flag::kSpeakerOnly)) {
        // With kSpeakerOnly a marked song shows its mark in the speaker icon and keeps the normal
        // text colour.
        Canvas.Font.Color = HighlightColor;
    } else {
        Canvas.Font.Color = TextColor;
    }
    // On deck 0 the number is whatever SongRows holds at this moment, so the caller's row count
    // must be in step with the row being drawn. UseOrgTrackNums switches to the track number.
    const int number = Deck != 0 || UseOrgTrackNums ? Song->TrackNumber() : SongRows;

    int x = RowRect.Left + m;
    // The left variant just keeps the space free here; the stars further down are drawn for the
    // right variant.
    if (Options.Has(render_flag::kRatingColumn)) {
        if (Options.Has(render_flag::kRatingLeft))
            x += gRatingWidth + m;
        else
            right -= gRatingWidth + m;
    }

    if (Options.Has(render_flag::kSpeakerColumn) && Owner) {
        const int width = Owner->GetSpeakerColumnWidth();
        const vcl::TRect cell = vcl::Rect(x + 1, RowRect.Top, x + width, RowRect.Top + rh - 1);
        // The speaker cell is registered one layer below the rest of the row. The matching
        // RaiseLayer follows both branches, so neither may return early.
        if (gElemManager)
            gElemManager->LowerLayer(1);
        // An excluded song shows no icon, but its cell still gets an element, with a handler that
        // ignores the click, when the column is clickable.
        if (ExcludedSongs->ContainsObject(Song)) {
            if (OnSpeakerClick)
                addClick(cell, QString(), 0, TElemEvent::Of<&TElems::IgnoreEvent>(), 0, 0, 0);
        } else {
            if (!measure && gSkinManager)
                DrawIcon(Canvas, marked ? gSkinManager->SpeakerOn.get() : gSkinManager->SpeakerOff.get(),
                         nullptr, RowBackColor, marked ? HighlightColor : TextColor, x, width, RowRect.Top,
                         RowRect.Bottom, false, 1);
            if (OnSpeakerClick)
                addClick(cell, QString(), 0, OnSpeakerClick, Deck + 1, ElemValueOf(Song), 0);
        }
        if (gElemManager)
            gElemManager->RaiseLayer(1);
        x += width - 3;
    }

    if (Options.Has(render_flag::kNumberColumn)) {
        const vcl::TFontStyles style = Canvas.Font.Style;
        // Strikeout is cleared first because here it has its own meaning: on deck 0 it marks a
        // song that SongSource does not contain. The row's style comes back after the cell.
        Canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsStrikeOut);
        const bool selected = SelectedSongs->ContainsObject(Song) && !NoSelectionMarks;
        if (!measure) {
            if (Deck == 0 && SongSource && !SongSource->ContainsSong(Song))
                Canvas.Font.Style |= vcl::fsStrikeOut;
            if (selected) {
                // The selection tint covers the number cell, or runs to the row's end when the
                // favourite mark is on.
                const int selRight = Options.Has(render_flag::kFavouriteMark) ? RowRect.Right - 1 : x + 21;
                const vcl::TColor brush = Canvas.Brush.Color;
                Canvas.Brush.Color = LightenColor(RowBackColor, 40, false);
                Canvas.FillRect(vcl::Rect(x + 1, RowRect.Top - 1, selRight, RowRect.Bottom - 1));
                Canvas.Brush.Color = brush;
            }
            // A song with number 0 gets an empty cell, not a zero.
            if (number != 0) {
                const QString text = QString::number(number);
                Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
                Canvas.TextOut(numberX(x, number, Canvas.TextWidth(text), DigitWidth), y0 - 1, text);
                Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
            }
        }
        // The step is taken when measuring too, or the text rectangle would differ between
        // measuring and painting.
        x += 20;
        Canvas.Font.Style = style;
    }

    // With x at 40, right at 260 and a time column of 36, the text runs from 40 to 224. Without
    // the time column timeWidth is 0 and the text reaches right.
    TextRect = vcl::Rect(x, y0, right - timeWidth, y0 + rh - 1);
    QString hint;
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    const bool search = services_.IsSearchActive();
    const QString searchText = search ? services_.GetSearchText() : QString();
    int u = TextRect.Left - 5;

    // Draws the state mark at u and moves u by cellWidth, but leaves u alone and returns false
    // when the column is off. The two callers reach the same title edge: -5 + 13 + 3 and -5 + 16
    // both give 11 right of TextRect.Left, and without the column both give -5 + 3, which is 2
    // left of it.
    auto drawLyricsState = [&](int cellWidth) {
        if (!Options.Has(render_flag::kLyricsColumn))
            return false;
        const vcl::TFontStyles style = Canvas.Font.Style;
        Canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsStrikeOut);
        if (!measure) {
            switch (Song->GetLyricsState()) {
            case 1:
                if (gSkinManager)
                    DrawIcon(Canvas, gSkinManager->Search.get(), nullptr, RowBackColor, Canvas.Font.Color, u,
                             13, RowRect.Top, RowRect.Bottom, playing, 1);
                break;
            case 2:
                Canvas.TextOut(u + 4, y0 - 1, QStringLiteral("-"));
                break;
            case 3:
                if (gSkinManager)
                    gSkinManager->DrawIconCentered(Canvas, vcl::Rect(u + 4, y0, u + 11, y0 + rp), false,
                                                   Canvas.Font.Color, &gSkinManager->IconNote,
                                                   &gSkinManager->IconNoteInv);
                break;
            case 4:
                Canvas.TextOut(u + 5, y0 - 3, QStringLiteral("."));
                break;
            // Other states draw nothing, yet the cell below is still registered for clicks.
            default:
                break;
            }
        }
        Canvas.Font.Style = style;
        if (RegisterElems && gElemManager) {
            // SetLayer takes an absolute layer and returns the former one, which must be put back
            // for the elements that follow. The lyrics cell shares OnSongRowClick with the row;
            // its param of 1, where the row passes the song, tells the two apart.
            const int old = gElemManager->SetLayer(10);
            addClick(vcl::Rect(u, RowRect.Top - 1, u + 13, RowRect.Bottom), QString(), kLyricsHelpId,
                     OnSongRowClick, 1, ElemValueOf(Song), vcl::crArrow);
            gElemManager->SetLayer(old);
        }
        u += cellWidth;
        return true;
    };

    TElem* rowElem = nullptr;
    if (Song->Album) {
        const QString artist = Song->Artist();
        // An artist equal to the last one shown, ignoring case, is left out and the title takes
        // the whole width. LastArtist carries over between calls, when measuring as well, so a
        // value left from an earlier pass can hide the artist of a first row.
        const bool artistShown = artist.compare(LastArtist, Qt::CaseInsensitive) != 0;
        drawLyricsState(13);
        u += 3;
        // The title and the artist share what the time column leaves (the text rectangle):
        // measured to the row's right limit they would run into the length drawn there.
        const int rest = TextRect.Right - u;
        // Of 200 pixels the artist gets 80 and the title 120.
        const int artistWidth = artistShown ? int(std::lround(rest * 0.4)) : 0;
        const int titleWidth = rest - artistWidth;
        if (!measure) {
            const QString title = Song->Title();
            int end = 0;
            if (search) {
                // The search variant reports where its text ended through the rectangle, the plain
                // one through its return value; the hint test below needs that end from either.
                vcl::TRect drawn = vcl::Rect(u, y0 - 1, u + titleWidth - m, y0 - 1 + rh);
                TextOutMatchHighlighted(Canvas, u, y0 - 1, drawn, Canvas.Font.Style, Canvas.Font.Color,
                                        vcl::clYellow, searchText, title, u + titleWidth - m);
                end = drawn.Right;
            } else {
                end = TextOutElided(Canvas, u, y0 - 1, true, false, titleWidth - m, title);
            }
            // Text that ends within 5 pixels of its limit is taken as cut off and gets the full
            // title as a hint. With u at 50, a title width of 120 and a margin of 6 the limit is
            // 164, so the hint starts at 159. A measuring pass draws nothing and so has no hint.
            if (end >= u + titleWidth - m - 5)
                hint = title;
        }
        if (RegisterElems) {
            // With kClickFromTitle the row's element starts at the title and leaves out the cells
            // to its left.
            const int left = Options.Has(render_flag::kClickFromTitle) ? u - 1 : RowRect.Left + 1;
            const int end = Options.Has(render_flag::kFavouriteMark) ? RowRect.Right - 1 : right;
            rowElem = addClick(vcl::Rect(left, RowRect.Top - 1, end, RowRect.Bottom),
                               Options.Has(render_flag::kNoHints) ? QString() : hint, 0, OnSongRowClick,
                               ElemValueOf(Song), ElemValueOf(Song->Album), vcl::crHandPoint);
        }
        if (artistShown) {
            const int ax = u + titleWidth;
            QString artistHint;
            if (!measure) {
                int end = 0;
                if (search) {
                    vcl::TRect drawn = vcl::Rect(ax, y0 - 1, ax + artistWidth - m, y0 - 1 + rh);
                    TextOutMatchHighlighted(Canvas, ax, y0 - 1, drawn, Canvas.Font.Style, Canvas.Font.Color,
                                            vcl::clYellow, searchText, artist, ax + artistWidth - m);
                    end = drawn.Right;
                } else {
                    end = TextOutElided(Canvas, ax, y0 - 1, true, false, artistWidth - m, artist);
                }
                if (end >= ax + artistWidth - m - 6 && !Options.Has(render_flag::kNoHints))
                    artistHint = artist;
            }
            if (RegisterElems && OnItemClick) {
                if (TElem* e = addClick(vcl::Rect(ax, RowRect.Top - 1, ax + artistWidth - m, RowRect.Bottom),
                                        artistHint, kArtistHelpId, OnItemClick, -3, ElemValueOf(Song),
                                        vcl::crHandPoint)) {
                    e->SetPopupMenu(services_.mnAlbumPopup(), Song, 136);
                    e->SetHighlight(22, nullptr, 2);
                }
            }
            LastArtist = artist;
        }
    } else {
        if (!drawLyricsState(16))
            u += 3;
        if (!measure) {
            const QString title = Song->Title();
            int end = 0;
            if (search && services_.GetSearchSongs()) {
                // A song search can match on the artist, which this branch does not otherwise
                // show. It is then put before the title, so that the highlighted match is visible.
                const bool byArtist
                    = Song->HasOwnArtist() && Song->Artist().contains(searchText, Qt::CaseInsensitive);
                const QString text = byArtist ? Song->Artist() + QStringLiteral(" - ") + title : title;
                vcl::TRect drawn = vcl::Rect(u, y0 - 1, right - 1, y0 - 1 + rh);
                TextOutMatchHighlighted(Canvas, u, y0 - 1, drawn, Canvas.Font.Style, Canvas.Font.Color,
                                        vcl::clYellow, searchText, text, right - 1);
                end = drawn.Right;
            } else {
                end = TextOutElided(Canvas, u, y0 - 1, true, false, right - u - 1, title);
            }
            if (end >= right - 10 && !Options.Has(render_flag::kNoHints))
                hint = title;
        }
        if (RegisterElems && gElemManager) {
            const int left = Options.Has(render_flag::kClickFromTitle) ? u - 1 : RowRect.Left + 1;
            // The 17 pixels reserved for the favourite mark are added back, so the mark belongs to
            // the row's click area.
            const int end = Options.Has(render_flag::kFavouriteMark) ? right + 17 : right;
            const int old = gElemManager->SetLayer(1);
            rowElem = addClick(vcl::Rect(left, RowRect.Top - 1, end, RowRect.Bottom - 1), hint, 0,
                               OnSongRowClick, ElemValueOf(Song), 0, vcl::crHandPoint);
            gElemManager->SetLayer(old);
        }
    }
    // Stays null when elements are not registered or there is no manager, so drag, highlight and
    // menu are set up just for a real element.
    if (rowElem) {
        // A drag that starts on the row reaches the owner's reordering.
        if (OnSongDrag)
            rowElem->OnPress = OnSongDrag;
        const bool playlist = SongSource && SongSource->IsPlaylist();
        rowElem->SetHighlightEx(playlist ? 9 : 1, Song, 0,
                                Owner ? Owner->GetDisplayedCompilation() : nullptr);
        rowElem->SetPopupMenuWithOwner(services_.mnAlbumPopup(), Song, this, SongPopupValue);
    }

    if (Options.Has(render_flag::kTimeColumn) && !measure) {
        const vcl::TFontStyles style = Canvas.Font.Style;
        if (isInPlay)
            Canvas.Font.Style &= ~vcl::TFontStyles(vcl::fsStrikeOut);
        const QString text = songTimeText(services_, inPlay, Song);
        const int width = Canvas.TextWidth(text);
        Canvas.TextOut(right - width, y0 - 1, text);
        // Keeps the cell and its colours for DrawPlayTime, which can then refresh the time without
        // drawing the row again. With right at 260 and a text 30 wide the cell runs from 230 to
        // 260.
        if (playing) {
            PlayTimeRect = vcl::Rect(right - width, y0 - 1, right, y0 - 1 + Canvas.TextHeight(text));
            PlayingRowBackColor = RowBackColor;
            PlayingRowTextColor = Canvas.Font.Color;
        }
        Canvas.Font.Style = style;
    }

    if (Options.Has(render_flag::kRatingColumn) && !Options.Has(render_flag::kRatingLeft)) {
        // Splits the margin around the stars: with a rating width of 60, a margin of 6 and right
        // at 194, they end at 257 while the reserved cell ends at 260.
        const int starsRight = right + gRatingWidth + m / 2;
        const int bandMid = RowRect.Top + rp / 2;
        vcl::TRect stars;
        RatingSymbol->Draw(Song, Canvas, starsRight, bandMid - IconSize / 2, bandMid + IconSize / 2,
                           RatingSymbol->GetShownRating(Song->Rating, Song), true, gRatingStarSize,
                           RowBackColor, stars);
        // Draw returns the rectangle of the stars in its last argument, and that becomes the click
        // area.
        if (RegisterElems && OnRatingClick)
            if (TElem* e
                = addClick(stars, QString(), kRatingHelpId, OnRatingClick, Deck + 1, ElemValueOf(Song), 0))
                e->NoHighlight = true;
        // Gives back the reserved width, so that right is now where the cells after the stars
        // begin.
        right += gRatingWidth + m;
    } else if (Options.Has(render_flag::kFavouriteMark)) {
        // The favourite mark's icon pair is filled by no skin file: nothing shows.
        if (!measure && Song->Rating > 1 && gSkinManager)
            gSkinManager->DrawIconCentered(Canvas, vcl::Bounds(right, y0 - 1, 17, rh), false, TextColor,
                                           &gSkinManager->UnloadedIcon, &gSkinManager->UnloadedIconInv);
        right += 17;
    }

    if (Options.Has(render_flag::kPreviewButton)) {
        if (!measure && gSkinManager)
            gSkinManager->DrawIconCentered(Canvas, vcl::Bounds(right + 2, y0 - 3, 20, rh), false,
                                           Canvas.Font.Color, &gSkinManager->IconSpeaker,
                                           &gSkinManager->IconSpeakerInv);
        right += 20;
    }

    if (ShowPlaylistButton) {
        // Placed from the row's own edge and not from right, so it does not depend on the steps
        // taken by the cells before it.
        const vcl::TRect cell
            = vcl::Rect(RowRect.Right - kPlaylistButtonWidth, y0, RowRect.Right - 1, RowRect.Bottom - 1);
        // Derived once and then kept: a later change of HighlightColor does not reach the button
        // until ButtonColor is set to clNone again.
        if (ButtonColor == vcl::clNone)
            ButtonColor = LightenColor(HighlightColor, 70, false);
        // The button on deck 1 acts on the current playlist, on other decks on this list's owner.
        TSongListOwner* target = Deck == 1 ? services_.GetCurrentPlaylistRenderer() : Owner;
        if (!measure && gSkinManager) {
            // Deck 1 shows the plus even for a song its source contains; elsewhere a contained
            // song gets the minus.
            const bool contained = Deck != 1 && SongSource && SongSource->ContainsSong(Song);
            DrawIcon(Canvas, contained ? gSkinManager->Minus.get() : gSkinManager->Plus.get(), nullptr,
                     RowBackColor, ButtonColor, cell.Left, cell.Width(), cell.Top, cell.Bottom, false,
                     Deck == 1 ? 0.66 : 1);
        }
        if (RegisterElems && OnPlaylistButtonClick)
            addClick(vcl::Rect(cell.Left, cell.Top - 1, cell.Right, cell.Bottom + 1), QString(),
                     kPlaylistButtonHelpId, OnPlaylistButtonClick, ElemValueOf(target), ElemValueOf(Song),
                     vcl::crArrow);
    }

    // An overflowing list registers no such element, which keeps it from competing with the wheel
    // that scrolls the list.
    if (RegisterElems && !Overflow && OnPlayingWheel && gElemManager && Song == services_.GetPlayingSong())
        gElemManager->AddWheelElem(vcl::Rect(RowRect.Left, y0 - 1, right, y0 + rh - 1), QString(), 0,
                                   OnPlayingWheel, 0, ElemValueOf(Song));
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Font.Style = baseStyle;
}

// Repaints the time cell alone, from the rectangle and colours that DrawSongRow stored when it
// last painted the playing row. Until such a row has been painted the rectangle is empty and
// nothing is drawn.
void TSongListRenderer::DrawPlayTime(vcl::TCanvas& Canvas)
{
    const TSongInPlay* inPlay = services_.GetSongInPlay(Deck);
    if (services_.GetCurrentDeckIndex() != Deck || !inPlay || !inPlay->Song || PlayTimeRect.IsEmpty())
        return;
    const vcl::TFontStyles style = Canvas.Font.Style;
    // Matches the bold, never struck out text that DrawSongRow used for the playing song's time.
    Canvas.Font.Style = (style | vcl::fsBold) & ~vcl::TFontStyles(vcl::fsStrikeOut);
    vcl::TColor back = PlayingRowBackColor;
    if (SelectedSongs->ContainsObject(inPlay->Song) && !NoSelectionMarks)
        back = LightenColor(PlayingRowBackColor, 40, false);
    Canvas.Brush.Color = back;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    // The old digits have to be wiped first, because the text is drawn with a clear brush and
    // would otherwise lie over them.
    Canvas.FillRect(PlayTimeRect);
    Canvas.Font.Color = PlayingRowTextColor;
    const QString text = songTimeText(services_, inPlay, inPlay->Song);
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    Canvas.TextOut(PlayTimeRect.Right - 1 - Canvas.TextWidth(text), PlayTimeRect.Top, text);
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Font.Style = style;
}

// An active icon without an active graphic falls back to the normal one, and a null graphic draws
// nothing, so callers can pass skin entries that were not loaded.
void TSongListRenderer::DrawIcon(vcl::TCanvas& Canvas, TSkinGraphic* Graphic, TSkinGraphic* ActiveGraphic,
                                 vcl::TColor IconBackColor, vcl::TColor Color, int Left, int Width, int Top,
                                 int Bottom, bool Active, double Alpha)
{
    TSkinGraphic* graphic = Active && ActiveGraphic ? ActiveGraphic : Graphic;
    if (!gSkinManager || !graphic)
        return;
    // An Alpha of 1 stands for the default and not for opaque: it gives 0.9 for an active icon and
    // 0.6 otherwise. Another value, such as the 0.66 of the deck 1 playlist button, is used as it
    // is.
    const double opacity = Alpha == 1 ? (Active ? 0.9 : 0.6) : Alpha;
    gSkinManager->DrawSkinGraphicCentered(Canvas, *graphic, opacity, Active ? HighlightColor : Color,
                                          IconBackColor, IconSize, IconSize,
                                          vcl::Rect(Left, Top, Left + Width, Bottom));
}
