// The song-list panel's painting: the tab column beside the panel, the title bar with its
// buttons, the album list, the button bar, the song rows (drawn by the song-list renderer), the
// empty panel's text and the frame, and the repaint of the panel alone.

#include "theater/views/compilation_renderer.h"

#include "audio/song_in_play.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/shadows.h"
#include "drawing/shapes.h"
#include "drawing/skin_graphic.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "drawing/transitions.h"
#include "foundation/process/help_texts.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/surface.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"
#include "theater/views/rating_filter_symbol.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace comp_paint {

// Help ids of the panel's parts.
constexpr int kHelpPanel = 120;  // + kind
constexpr int kHelpMenuButton = 130;  // + deck
constexpr int kHelpSongMenu = 135;  // + kind
constexpr int kHelpTabColumn = 280;
constexpr int kHelpArtistSecondTab = 281;
constexpr int kHelpPlaylistFirstTab = 282;
constexpr int kHelpArtistAlbum = 300;
constexpr int kHelpArtistTitle = 301;
constexpr int kHelpAlbumList = 302;
constexpr int kHelpPlaylistButton = 303;
constexpr int kHelpAlbumSelected = 309;
constexpr int kHelpPlaylistAlbumList = 352;
constexpr int kHelpRenderMode = 376;
// The title bar adds 1 to this id while the playlist button is shown, so 379 is in use too. The
// ratings id below works the same way and also covers 381.
constexpr int kHelpPlaylistButtonOff = 378;
constexpr int kHelpRatingsOff = 380;
constexpr int kHelpRandomOff = 384;
constexpr int kHelpRepeatOff = 385;
constexpr int kHelpRandomOn = 388;
constexpr int kHelpRepeatOn = 389;
constexpr int kHelpEmptyPlaylist = 710;
constexpr int kHelpEmptyPanel = 713;

// Element Values of the buttons (the commands of SongListCommand).
constexpr int kCmdMenu = 0;
constexpr int kCmdRatings = 3;
constexpr int kCmdRandom = 4;
constexpr int kCmdRepeat = 5;
constexpr int kCmdPlaylistButton = 8;
constexpr int kCmdRenderMode = 12;
constexpr int kCmdLyrics = 13;
constexpr int kCmdSpeaker = 15;
constexpr int kCmdAlbumOrder = 31;
constexpr int kCmdSpeakerOnly = 32;

constexpr int kMenuSquare = 6;
constexpr int kHighlightDrop = 8;
constexpr int kHighlightAlbum = 22;
constexpr int kPlaylistPopup = 9;
constexpr int kAlbumPopup = 1;
// The popup kind of the empty area below a tab's entries, where the window's playlist menu
// offers a new playlist.
constexpr int kNewPlaylistAreaPopup = 0x40;
// The comparison is strict: an album list exactly 150 wide still sets no rating strip aside.
constexpr int kWideListMin = 150;
// Tab frames are drawn this thick on a rectangle grown by one less, so with 2 the frame's
// rectangle lies one pixel outside the tab.
constexpr int kShadow = 2;
constexpr double kInactiveFrameBlend = 0.7;
constexpr double kBodyOnlyFrameBlend = 0.85;

// Without the global help table the hint is an empty string, so callers need no check of their
// own.
QString hintOf(int id)
{
    return gHelpInfos ? gHelpInfos->GetHelpHint(id) : QString();
}

// The registry's current list comes back however the paint ends.
class ElemListPush {
public:
    // The test is made once and remembered, so the destructor pops exactly when this constructor
    // has pushed. A null list leaves the registry's current list in place.
    explicit ElemListPush(TElemList* list) : active_(gElemManager && list)
    {
        if (active_)
            gElemManager->PushElemList(list);
    }
    ~ElemListPush()
    {
        if (active_)
            gElemManager->PopElemList();
    }
    // A copy would pop the same push a second time and unbalance the registry's stack.
    ElemListPush(const ElemListPush&) = delete;
    ElemListPush& operator=(const ElemListPush&) = delete;

private:
    bool active_;
};

// The rating filter's minimum, which the previewing stars change while painting, comes back.
class MinRatingKeeper {
public:
    // The minimum is read here, so the keeper has to exist before Paint writes the preview value
    // into the filter. A null filter is accepted and makes both ends do nothing.
    explicit MinRatingKeeper(TFilterRating* filter) : filter_(filter), min_(filter ? filter->MinRating : 0) {}
    ~MinRatingKeeper()
    {
        if (filter_)
            filter_->MinRating = min_;
    }
    MinRatingKeeper(const MinRatingKeeper&) = delete;
    MinRatingKeeper& operator=(const MinRatingKeeper&) = delete;

private:
    // Not owned; the filter must outlive the keeper, whose destructor writes to it.
    TFilterRating* filter_;
    int min_;
};

// A skin graphic centred in the cell at Opacity in Color.
void drawGraphic(vcl::TCanvas& canvas, TSkinGraphic* graphic, double opacity, vcl::TColor color,
                 vcl::TColor back, int size, const vcl::TRect& cell)
{
    // A null graphic or a missing skin manager draws nothing, which lets callers pass nullptr when
    // there is no skin and still lay out and register the button.
    if (gSkinManager && graphic)
        gSkinManager->DrawSkinGraphicCentered(canvas, *graphic, opacity, color, back, size, size, cell);
}

// An icon pair tinted in Color, centred in the cell.
void drawIconPair(vcl::TCanvas& canvas, TBitmap32& image, TBitmap32& inverted, vcl::TColor color,
                  const vcl::TRect& cell)
{
    // The bitmaps come in as references, so callers must check the skin manager before they name
    // its members; the test here comes too late for that.
    if (gSkinManager)
        gSkinManager->DrawIconCentered(canvas, cell, false, color, &image, &inverted);
}

// Moves each side outwards by the same amount: 10,10,16,16 grown by 3 is 7,7,19,19.
vcl::TRect grown(const vcl::TRect& r, int by)
{
    return vcl::Rect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by);
}

}  // namespace comp_paint

using namespace comp_paint;

// Paint asks this before it changes anything but its result, so a refusal leaves the registered
// elements and the remembered paint parameters as they were.
bool TCompilationRenderer::CanPaint(const vcl::TRect& /*PanelRect*/)
{
    return true;
}

// Sets up the state the drawing helpers share, then draws tabs, title bar and content in that
// order and the shadow last. The arguments are kept in the Last members because RepaintAnimated
// repeats the paint from them and the helpers read the flags and panel area there. PaintedRect
// returns the area the panel takes up, without the tab column.
void TCompilationRenderer::Paint(vcl::TBitmap& Bitmap, bool Full, const vcl::TRect& ClipRect,
                                 const vcl::TRect& PanelRect, TRenderFlags Flags, bool RegisterElements,
                                 vcl::TRect& PaintedRect)
{
    // A refused paint reports the area of the previous one.
    PaintedRect = LastPaintedRect;
    if (!CanPaint(PanelRect))
        return;
    // From here to the return, new elements go into this renderer's own list, whichever way the
    // method is left.
    ElemListPush push(ElemList);
    // The old click areas go before the new ones are added, or both sets would answer the mouse. A
    // paint that doesn't register keeps the elements it finds.
    if (RegisterElements && ElemList)
        ElemList->FreeElems();
    // The helpers test this one flag before they use the element manager, so it must include the
    // null checks. It is cleared again at the end of the paint.
    registering_ = RegisterElements && gElemManager && ElemList;

    LastClipRect = ClipRect;
    // Cleared first so that a paint that skips the song rows leaves no area from an earlier paint
    // behind.
    SongList->ListRect = vcl::TRect();
    // Half a line, with the large size half as big again and rounded: a line height of 20 gives 10
    // and 15, and 22 gives 11 and 17.
    SmallIconSize = gLineHeight / 2;
    LargeIconSize = static_cast<int>(std::lround(SmallIconSize * 1.5));
    TFilterRating* filter = GetRatingFilter(true);
    // Must stand before the preview minimum is written further down; otherwise the preview would
    // be kept as the filter's real value.
    MinRatingKeeper keepMin(filter);
    LastPanelRect = PanelRect;
    LastFlags = Flags;
    LastFull = Full;
    UpdateDimming();

    const TTheaterColorScheme& scheme = services_.ColorScheme();
    SongList->RatingFilter = filter;
    SongList->SongSource = GetDisplayedCompilation();
    // The colours are handed over on each paint, so a changed scheme or dimming shows the next
    // time the panel is drawn.
    SongList->BackColor = DimColor(scheme.clrSongs.Color);
    SongList->SongBackColor = SongList->BackColor;
    SongList->TextColor = DimColor(scheme.clrSongs.Font.Color);
    SongList->HeaderBackColor = DimColor(scheme.clrSongHeader.Color);
    SongList->HeaderTextColor = DimColor(scheme.clrSongHeader.Font.Color);
    SongList->AlbumTextColor = DimColor(scheme.clrArtistAlbumInfo.Font.Color);
    // Built on the first paint that gets here and kept. Its redraw callback repaints this panel at
    // once, without animation, so the song list can follow the stars.
    if (!RatingFilterSymbol)
        RatingFilterSymbol = std::make_unique<TRatingFilterSymbol>(
            services_, filter, TElemEvent::Of<&TCompilationRenderer::RatingFilterClick>(this),
            [this](TFilterRating*) { RepaintAnimated(true, nullptr); });
    // Set again on each paint, because the filter in force may no longer be the one the symbol was
    // built with.
    RatingFilterSymbol->Filter = filter;
    // While the stars are being tracked, the song list is filtered by the previewed minimum. With
    // a stored minimum of 2 and a preview of 4, this paint works with 4 and the keeper puts 2 back
    // on return.
    if (RatingFilterSymbol->Tracking && filter)
        filter->MinRating = RatingFilterSymbol->PreviewMin;
    if (Kind == 1)
        SongList->ShowArtist = false;

    vcl::TCanvas& canvas = Bitmap.Canvas();
    if (Flags.Has(kPaintTabs))
        drawTabs(canvas, PanelRect);

    // With neither body flag the result is a rectangle of no width at the tab column's left edge.
    // TabRect comes from the call above or, if tabs weren't asked for, from an earlier paint.
    if (!Flags.Has(kPaintBody) && !Flags.Has(kPaintBodyOnly)) {
        PaintedRect = vcl::Rect(TabRect.Left, TabRect.Top, TabRect.Left, TabRect.Bottom);
    } else if (PanelRect.Width() < kMinPanelWidth) {
        // Too narrow for any content: an empty rectangle at the panel's corner is returned, which
        // also suppresses the shadow.
        PaintedRect = vcl::Rect(PanelRect.Left, PanelRect.Top, PanelRect.Left, PanelRect.Top);
    } else {
        vcl::TRect body = PanelRect;
        // Reset so that a paint without a title bar doesn't keep the old title area.
        TitleRect = vcl::TRect();
        // The call moves body.Top down to the title bar's lower edge, so what follows is laid out
        // below it.
        if (!Flags.Has(kPaintNoTitle))
            drawTitleBar(canvas, body);
        TCompilation* c = GetDisplayedCompilation();
        // Empty means neither albums nor loose songs; a compilation that has just one of the two
        // is drawn normally. In body-only mode even an empty one goes through drawContent, without
        // the help text.
        const bool empty = !c || (c->Members->Count() == 0 && c->Songs->Count() == 0);
        if (empty && !Flags.Has(kPaintBodyOnly)) {
            drawEmptyText(canvas, body);
            PaintedRect = vcl::Rect(PanelRect.Left, PanelRect.Top, PanelRect.Right, body.Top + gLineHeight);
        } else {
            // The rectangle returned starts below the title bar, so its top is raised to the
            // panel's to include the title in the shadow and in any later copy to the screen.
            PaintedRect = drawContent(Bitmap, body);
            PaintedRect.Top = PanelRect.Top;
        }
    }
    LastPaintedRect = PaintedRect;
    if (registering_)
        registerHoverPreviewRegion(PaintedRect);
    // Drawn last because it needs the final painted height, which is known only after the song
    // rows.
    if (DropShadow && !PaintedRect.IsEmpty())
        DrawBoxShadow(Bitmap, PaintedRect, services_.ColorScheme().clrMain.Color, true, true, true, true,
                      kDropShadowWidth);
    registering_ = false;
}

// Stacks the tab captions beside the panel, to its right for kind 0 and to its left otherwise, and
// paints the shown tab's entries in the area below them. The highest index is at the top and tab 0
// sits nearest the entries.
void TCompilationRenderer::drawTabs(vcl::TCanvas& canvas, const vcl::TRect& panel)
{
    const int L = gLineHeight;
    const int M = gSpacing;
    const int W = gColumnWidth;
    const int count = GetHistoryCount();
    const int left = Kind == 0 ? panel.Right + 2 * M : panel.Left - 2 * M - W;
    // This is the area left below the captions. With a line height of 20, three tabs and a panel
    // top of 100, the captions start at 100, 124 and 148, and TabRect starts at 172.
    TabRect = vcl::Rect(left, panel.Top + count * (L + 4), left + W, panel.Bottom);

    const TTheaterColorScheme& scheme = services_.ColorScheme();
    TAlbumHistory* shownTab = tabAt(-1);
    if (shownTab)
        shownTab->Paint(services_.OffscreenBitmap(), TabRect, false, 0);

    const vcl::TColor header = DimColor(scheme.clrPlaylistHeader.Color);
    const vcl::TColor headerText = DimColor(scheme.clrPlaylistHeader.Font.Color);
    const vcl::TColor main = scheme.clrMain.Color;
    const vcl::TFont& headerFont = scheme.clrPlaylistHeader.Font;
    canvas.Font = headerFont;
    // Fitting a long caption changes the canvas font, so the scheme's size is restored before each
    // tab and once after the loop; otherwise one long caption would shrink those drawn after it.
    const auto headerSize = [&] {
        canvas.Font.Size = headerFont.Size;
        canvas.Font.Height = headerFont.Height;
    };
    for (int i = count - 1; i >= 0; --i) {
        headerSize();
        const bool active = i == ActiveHistory;
        // Counts from the top while i runs downwards: with three tabs, i = 2 gets row 0 and i = 0
        // gets row 2.
        const int top = panel.Top + (count - 1 - i) * (L + 4);
        const vcl::TRect tab = vcl::Rect(left, top, left + W, top + L);
        DrawGradientRect(canvas, tab,
                         active ? LightenColor(header, 40, false) : LightenColor(header, 20, false), true,
                         false, active ? LightenColor(header, 40, false) : header);
        canvas.Font.Color = active ? LightenColor(headerText, 30, false) : headerText;
        // A caption too wide for the narrow column takes a smaller font before it is cut.
        const QString& full = Histories[static_cast<std::size_t>(i)]->Caption;
        ShrinkFontToFit(full, canvas, W - M);
        // Measured with the font as it stands after shrinking, so text is cut only where the
        // smaller font was still too wide.
        const QString caption = ElideText(full, canvas, W - M, true, false);
        TextOutCentered(canvas, tab.Left, tab.Top + (L - canvas.TextHeight(caption)) / 2, canvas.Font.Style,
                        canvas.Font.Color, caption, tab.Right);
        DrawRectFrame(canvas, grown(tab, kShadow - 1), main, true, kShadow);
        if (active)
            DrawRectFrame(canvas, tab, DimColor(scheme.clrPlaylistFocusFrame.Color), false, -1);
        // The tab's index travels as the element's value to TabClick, and as the last menu
        // argument to the popup, so both can tell which tab is meant.
        if (registering_) {
            TElem* elem = gElemManager->AddClickElem(tab, nullptr, QString(), 0,
                                                     TElemEvent::Of<&TCompilationRenderer::TabClick>(this), 0,
                                                     i, vcl::crHandPoint, ViewCursorControl());
            // The playlist panel's tabs pop up the playlist menu for their tab.
            if (elem && Kind == 0)
                if (vcl::TPopupMenu* menu = services_.FindMenu(QStringLiteral("mnPlaylist")))
                    elem->SetPopupMenu(menu, nullptr, i);
        }
    }
    headerSize();
    if (registering_ && Kind == 0)
        registerNewPlaylistArea(shownTab);
    if (registering_) {
        // The column's help follows the active tab: two particular tabs have their own text, and
        // the rest share the general one.
        int id = kHelpTabColumn;
        if (Kind == 1 && ActiveHistory == 1)
            id = kHelpArtistSecondTab;
        else if (Kind == 0 && ActiveHistory == 0)
            id = kHelpPlaylistFirstTab;
        gElemManager->AddPassiveElem(TabRect, id);
    }
}

// Makes the free part of the tab column answer with the playlist menu. It relies on the tab having
// been painted just before, since the lower edge of its entries is read from PaintRect, and it may
// be called only while registering, as the element manager is used unchecked.
void TCompilationRenderer::registerNewPlaylistArea(const TAlbumHistory* tab)
{
    vcl::TRect area = TabRect;
    // A missing tab or one without entries leaves the whole column as the free area.
    if (tab && tab->GetCount() > 0)
        area.Top = tab->PaintRect.Bottom + TAlbumHistory::kThumbGap;
    // Entries that reach the bottom of the column leave no free area to register.
    if (area.Top >= area.Bottom)
        return;
    if (vcl::TPopupMenu* menu = services_.FindMenu(QStringLiteral("mnPlaylist")))
        gElemManager->AddPassiveElem(area, 0)->SetPopupMenu(menu, nullptr, kNewPlaylistAreaPopup);
}

// Draws the title from the menu square rightwards and the five buttons from the right edge
// leftwards, with the name confined to what lies between. The body is passed by reference and
// comes back starting below the title bar.
void TCompilationRenderer::drawTitleBar(vcl::TCanvas& canvas, vcl::TRect& body)
{
    const int L = gLineHeight;
    const int M = gSpacing;
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    TitleRect = vcl::Rect(body.Left, body.Top, body.Right, body.Top + L + 2);
    body.Top = TitleRect.Bottom;
    const vcl::TColor header = DimColor(scheme.clrPlaylistHeader.Color);
    const vcl::TColor text = DimColor(scheme.clrPlaylistHeader.Font.Color);
    const vcl::TColor highlight = DimColor(SongList->HighlightColor);
    if (IsCurrentDeck()) {
        DrawGradientRect(canvas, TitleRect, LightenColor(header, 20, false), false, true, header);
    } else {
        canvas.Brush.Color = header;
        canvas.FillRect(TitleRect);
    }

    const int squareLeft = TitleRect.Left + M + M / 2;
    // Centres the square vertically: a line height of 20 makes the bar 22 high, which leaves 8
    // above and 8 below the 6-pixel square.
    const int squareTop = TitleRect.Top + (TitleRect.Height() - kMenuSquare) / 2;
    const vcl::TRect square
        = vcl::Rect(squareLeft, squareTop, squareLeft + kMenuSquare, squareTop + kMenuSquare);
    canvas.Brush.Color = text;
    canvas.FillRect(square);
    // The click area is larger than the square shown: at a line height of 20 it grows by 6 on each
    // side, to 18 by 18.
    if (registering_)
        gElemManager->AddClickElem(grown(square, L / 2 - 4), nullptr, hintOf(kHelpMenuButton + Kind),
                                   kHelpMenuButton + Kind,
                                   TElemEvent::From([this](TElem* e, int, int) { PlaylistMenuCommand(e); }),
                                   0, kCmdMenu, vcl::crHandPoint, ViewCursorControl());

    // The name runs from the square to the buttons.
    const int nameLeft = square.Right + M;
    // Right limit of the name. With a line height of 20 and a spacing of 8 it lies 156 pixels from
    // the right edge, while the five 24-pixel buttons take 120, so 36 stay clear. Kind 1 gives up
    // another 24.
    int limit = TitleRect.Right - M / 2 - 6 * L - M - 24;
    if (Kind == 1)
        limit -= L + 4;
    canvas.Font = scheme.clrPlaylistHeader.Font;
    canvas.Font.Color = text;
    // Kind 0 alone sets this below; for the others it stays empty, as it does not apply to them.
    RenameRect = vcl::TRect();
    TCompilation* shown = GetShownCompilation();
    if (Kind == 0) {
        // A playlist file is shown by its name without folder and last extension, so
        // lists/mix.2.m3u appears as mix.2. The title text is used when there is no file, and
        // nothing when there is no compilation.
        const QString name = shown
            ? QFileInfo(shown->PlaylistFile.isEmpty() ? shown->GetTitleText() : shown->PlaylistFile)
                  .completeBaseName()
            : QString();
        // A clear brush keeps the text from painting a box over the gradient. It has to go back to
        // solid afterwards, because the button backgrounds are filled with the same brush.
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        const int end = TextOutElided(canvas, nameLeft, TitleRect.Top + (TitleRect.Height() - L) / 2, true,
                                      false, std::max(0, limit - nameLeft), name);
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        // A short or empty name still gets an area at least kMinPanelWidth wide, so there is
        // enough to click on.
        RenameRect = vcl::Rect(nameLeft - 1, TitleRect.Top, std::max(end, nameLeft - 1 + kMinPanelWidth),
                               TitleRect.Top + L);
        // The compilation is cast to TModelItem before it becomes the element's value, as it is
        // for the other elements that carry one, so a handler can read the value back as that
        // type.
        if (registering_ && shown)
            if (TElem* e
                = gElemManager->AddClickElem(RenameRect, services_.mnAlbumPopup(), QString(), 0,
                                             TElemEvent::Of<&TCompilationRenderer::AlbumRowClick>(this), -1,
                                             ElemValueOf(static_cast<TModelItem*>(shown))))
                e->SetPopupMenuWithOwner(services_.mnAlbumPopup(), shown, this, kPlaylistPopup);
    } else if (shown && shown->Members->Count() > 0) {
        DrawAlbumTitle(canvas, vcl::Rect(nameLeft - M, TitleRect.Top, limit, TitleRect.Bottom),
                       shown->Members->GetAlbum(0), header, text, kHelpArtistTitle, -1);
    }

    // Five buttons from the right edge leftwards.
    const int bw = L + 4;
    const vcl::TColor lightBack = LightenColor(header, 40, false);
    // Position 1 is flush with the right edge: with a right edge of 400 and buttons 24 wide, it
    // spans 376 to 400 and position 5 spans 280 to 304.
    auto cell = [&](int position) {
        return vcl::Rect(TitleRect.Right - position * bw, TitleRect.Top,
                         TitleRect.Right - (position - 1) * bw, TitleRect.Bottom);
    };
    // Only registers the click area; the picture is drawn separately, so a button works even when
    // the skin is missing. A help id of 0 means no hint.
    auto button = [&](int position, int value, int helpId) {
        if (registering_)
            gElemManager->AddClickElem(cell(position), nullptr, helpId ? hintOf(helpId) : QString(), helpId,
                                       TElemEvent::Of<&TCompilationRenderer::SongListCommand>(this), 0, value,
                                       vcl::crHandPoint, ViewCursorControl());
    };
    // A button that is on gets a lighter background, the highlight colour and more opacity. The
    // same background is also passed to the graphic, so the two must change together.
    auto toggled = [&](int position, TSkinGraphic* graphic, bool on, int size) {
        const vcl::TRect r = cell(position);
        if (on) {
            canvas.Brush.Color = lightBack;
            canvas.FillRect(r);
        }
        drawGraphic(canvas, graphic, on ? 0.8 : 0.6, on ? highlight : text, on ? lightBack : header, size, r);
    };
    TSkinManager* skin = gSkinManager;

    if (skin)
        drawIconPair(canvas, skin->BtnViewMode, skin->BtnViewModeInv, text, cell(1));
    button(1, kCmdRenderMode, kHelpRenderMode);

    toggled(2, skin ? skin->DotPlaylist.get() : nullptr, SongList->ShowPlaylistButton, SmallIconSize + 2);
    button(2, kCmdPlaylistButton, kHelpPlaylistButtonOff + (SongList->ShowPlaylistButton ? 1 : 0));

    toggled(3, skin ? skin->Star.get() : nullptr, Options.Has(kOptionRating), SmallIconSize);
    button(3, kCmdRatings, kHelpRatingsOff + (Options.Has(kOptionRating) ? 1 : 0));

    const bool lyrics = Options.Has(kOptionLyrics);
    if (lyrics) {
        canvas.Brush.Color = lightBack;
        canvas.FillRect(cell(4));
    }
    if (skin)
        drawIconPair(canvas, skin->IconNote, skin->IconNoteInv, lyrics ? highlight : text, cell(4));
    button(4, kCmdLyrics, 0);

    const bool speaker = Options.Has(kOptionSpeaker);
    // Excluded songs tint the speaker icon even while the speaker column is hidden, so the
    // exclusion remains noticeable. The light background stands for the column alone.
    const bool anyExcluded = !SongList->ExcludedSongs->IsEmpty();
    if (speaker) {
        canvas.Brush.Color = lightBack;
        canvas.FillRect(cell(5));
    }
    drawGraphic(canvas, skin ? skin->SpeakerOn.get() : nullptr, speaker ? 0.8 : 0.6,
                speaker || anyExcluded ? highlight : text, speaker ? lightBack : header, SmallIconSize,
                cell(5));
    button(5, kCmdSpeaker, 0);
}

// Stacks album list, button bar and song rows downwards, with rest as the space still free, then
// frames the result. The returned area starts below the title and ends where the drawing ended.
// The active info set is used unchecked and must exist, though its compilation may be null.
vcl::TRect TCompilationRenderer::drawContent(vcl::TBitmap& bitmap, const vcl::TRect& body)
{
    vcl::TCanvas& canvas = bitmap.Canvas();
    const int L = gLineHeight;
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TCompilation* c = state.Compilation;
    // The selection counts as a filter only while it holds something.
    state.SelectedAlbums->Enabled = !state.SelectedAlbums->IsEmpty();
    SongList->SongSource = c;

    vcl::TRect rest = body;
    // Reset before the list is drawn, since a paint without an album list would otherwise leave
    // the old area and row counts standing.
    AlbumListRect = vcl::TRect();
    AlbumRowsPainted = 0;
    AlbumRowsFit = 0;
    if (!LastFlags.Has(kPaintNoAlbumList) && GetRenderMode() != 0) {
        vcl::TRect list = rest;
        if (!LastFlags.Has(kPaintBodyOnly)) {
            // The album list may take about three tenths of the body, or four from render mode 2
            // upwards. A body 500 high with rows of 20 gives 50 * 3 / 20 + 1 = 8 rows, 160 pixels;
            // in mode 2 it is 11 rows, 220 pixels. In body-only mode this limit doesn't apply.
            const int n = GetRenderMode() >= 2 ? 4 : 3;
            // At least 1, because the height is used as a divisor.
            const int rowHeight = std::max(1, SongList->GetAlbumRowHeight());
            const int rows = (body.Height() / 10) * n / rowHeight + 1;
            list.Bottom = std::min(rest.Bottom, list.Top + rows * rowHeight);
        }
        // The separator lies on the last pixel row of the title bar, so it is left out together
        // with the title.
        if (!LastFlags.Has(kPaintNoTitle))
            DrawLine(canvas, list.Left, list.Top - 1, DimColor(scheme.clrSongsSeparator.Color), list.Right,
                     list.Top - 1);
        const bool wide = Kind != 0 && SongList->DefaultOptions.Has(render_flag::kRatingColumn)
            && list.Width() > kWideListMin;
        // The height passed is an upper bound. drawAlbumList may pull list.Bottom up to what its
        // rows need, and the next line gives the songs the space gained.
        drawAlbumList(canvas, list, Kind == 0 ? kHelpPlaylistAlbumList : kHelpAlbumList, Kind == 0, wide);
        rest.Top = list.Bottom;
    }

    vcl::TRect painted = vcl::Rect(body.Left, body.Top, body.Right, rest.Top);
    // A narrow panel that isn't the current deck ends after the album list. This return also skips
    // the frame and the panel's passive element.
    if (body.Width() < kSongsMinWidth && Kind <= 1 && !IsCurrentDeck())
        return painted;

    if (!LastFlags.Has(kPaintBodyOnly)) {
        TFilterRating* filter = state.RatingFilter.get();
        // A list opened from a tab entry or a cover is shown without the rating filter. The old
        // state is remembered and restored after the rows, so the switch lasts for this paint
        // only.
        const bool filterOn = filter->Enabled;
        if (SecondListObject || SecondFocusedAlbum)
            filter->Enabled = false;
        if (!LastFlags.Has(kPaintNoAlbumList)) {
            DrawLine(canvas, rest.Left, rest.Top, DimColor(scheme.clrSongsSeparator.Color), rest.Right,
                     rest.Top);
            // One pixel is left for the separator line; at a line height of 20 the bar and line
            // together take 25 pixels. Without an album list both are left out and the songs move
            // up.
            ButtonBarRect = vcl::Rect(rest.Left, rest.Top + 1, rest.Right, rest.Top + 1 + L + 4);
            drawButtonBar(canvas, ButtonBarRect);
            rest.Top = ButtonBarRect.Bottom;
        }
        TFilterInExclude& excluded = *SongList->ExcludedSongs;
        TFilterInExclude& marked = *SongList->MarkedSongs;
        TFilterInExclude& selected = *SongList->SelectedSongs;
        // The chain belongs to the primary info set even when another set is active, so it need
        // not be the same object as filter above.
        TFilterRating& chain = *PrimaryInfo->RatingFilter;
        marked.Enabled = !marked.IsEmpty();
        excluded.Enabled = !excluded.IsEmpty();
        // The selection must not decide which rows appear, so it leaves the chain while the rows
        // are drawn. The marked songs stay in it.
        chain.RemoveFilter(&selected);
        const bool speakerOnly = Options.Has(kOptionSpeakerOnly);
        // With the speaker-only option the exclusions stay in the chain and take part in choosing
        // the rows. Otherwise they are taken out, so they don't affect which songs are listed.
        if (!speakerOnly)
            chain.RemoveFilter(&excluded);

        // A copy, so the columns switched for this paint don't alter the song list's defaults.
        TRenderFlags rowOptions = SongList->DefaultOptions;
        auto setOption = [&rowOptions](int element, bool on) {
            if (on)
                rowOptions.Include(element);
            else
                rowOptions.Exclude(element);
        };
        setOption(render_flag::kSpeakerColumn, Options.Has(kOptionSpeaker));
        setOption(render_flag::kRatingColumn, Options.Has(kOptionRating));
        setOption(render_flag::kLyricsColumn, Options.Has(kOptionLyrics));
        vcl::TRect listRect;
        // An album focused in the second list takes precedence over the compilation. Its headers
        // are forced on for this one call and then set back to the panel's normal state, which is
        // on for kind 1 alone.
        if (SecondFocusedAlbum) {
            SongList->ShowAlbumHeaders = true;
            std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(SecondFocusedAlbum);
            songs->FirstSong();
            SongList->DrawSongs(canvas, SecondFocusedAlbum, songs.get(), rest, rowOptions, registering_,
                                listRect);
            SongList->ShowAlbumHeaders = Kind == 1;
        } else {
            std::unique_ptr<TSongListIterator> songs = CreateSongIterator();
            // There may be no iterator; the song list is still called then, with a null one.
            if (songs)
                songs->Filter = filter;
            SongList->DrawSongs(canvas, c, songs.get(), rest, rowOptions, registering_, listRect);
        }
        // The sets go back into the chain in their order, switched off until the next use.
        chain.RemoveFilter(&excluded);
        // Each set is removed before it is appended, whether or not it was taken out above, so
        // repeated paints don't add it twice.
        chain.RemoveFilter(&marked);
        chain.RemoveFilter(&selected);
        chain.AppendFilter(&excluded);
        chain.AppendFilter(&marked);
        chain.AppendFilter(&selected);
        excluded.Enabled = false;
        marked.Enabled = false;
        // Must come after the rows are drawn, as they depend on the temporary state.
        filter->Enabled = filterOn;

        ListRect = listRect;
        CursorInList = gElemManager && gElemManager->IsCursorInRect(ListRect);
        // Clears a strip one button bar high below the last row, so the end of a previously longer
        // list doesn't show there. The strip isn't counted in the painted area.
        const vcl::TRect strip = vcl::Rect(rest.Left, listRect.Bottom, rest.Right, listRect.Bottom + L + 4);
        canvas.Brush.Color = scheme.clrMain.Color;
        canvas.FillRect(strip);
        // A song list that drew nothing may report a bottom above the button bar; the area then
        // ends at the bar instead.
        painted.Bottom = std::max(rest.Top, listRect.Bottom);
    }

    // The frame starts at the panel's top, not the body's, so it encloses the title bar as well.
    drawFrame(canvas, vcl::Rect(body.Left, LastPanelRect.Top, body.Right, painted.Bottom));
    if (registering_) {
        gElemManager->AddPassiveElem(vcl::Rect(body.Left, LastPanelRect.Top, body.Right, painted.Bottom),
                                     kHelpPanel + Kind);
        // The mouse moving from a tab entry or a second-list cover onto the list it opened is,
        // for that tracker, a move within the same thing: the list stays.
        if (SecondListObject)
            if (TAlbumHistory* tab = tabAt(-1); tab && tab->FocusTracker)
                tab->FocusTracker->AddTrackedElem(ListRect, SecondListHoverElem->GetValue(),
                                                  SecondListHoverElem->GetParam());
        if (SecondFocusedAlbum && SongList->FocusTracker)
            SongList->FocusTracker->AddTrackedElem(ListRect, SecondListFocusElem->GetValue(),
                                                   SecondListFocusElem->GetParam());
    }
    return painted;
}

// The current deck gets the full focus colour whatever the flags. Other panels of kind 0 and 1 get
// a blended one, with a different blend in body-only mode, where a flag can also turn it off.
// Higher kinds have no frame unless they are the current deck.
void TCompilationRenderer::drawFrame(vcl::TCanvas& canvas, const vcl::TRect& panel)
{
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    const vcl::TColor focus = scheme.clrPlaylistFocusFrame.Color;
    vcl::TColor color = vcl::clNone;
    if (IsCurrentDeck())
        color = focus;
    else if (Kind <= 1 && !LastFlags.Has(kPaintBodyOnly))
        color = BlendColors(focus, scheme.clrMain.Color, kInactiveFrameBlend);
    else if (Kind <= 1 && !LastFlags.Has(kPaintNoInactiveFrame))
        color = BlendColors(focus, scheme.clrMain.Color, kBodyOnlyFrameBlend);
    if (color != vcl::clNone)
        DrawRectFrame(canvas, panel, color, true, 1);
}

// Places its buttons from the left by advancing x, while the stars and the playlist button are
// measured from the right edge. Clicks go to SongListCommand, except on the stars and on kind 1's
// playlist button.
void TCompilationRenderer::drawButtonBar(vcl::TCanvas& canvas, const vcl::TRect& bar)
{
    const int L = gLineHeight;
    const int M = gSpacing;
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    const vcl::TColor back = DimColor(scheme.clrSongHeader.Color);
    const vcl::TColor text = DimColor(scheme.clrSongHeader.Font.Color);
    const vcl::TColor highlight = DimColor(SongList->HighlightColor);
    const vcl::TColor lightBack = LightenColor(back, 40, false);
    canvas.Brush.Color = back;
    canvas.FillRect(bar);
    // Paired with LowerLayer at the end. An early return added in between would leave the registry
    // on the raised layer.
    if (gElemManager)
        gElemManager->RaiseLayer(2);
    TSkinManager* skin = gSkinManager;
    auto element = [&](const vcl::TRect& r, int value, int helpId, TElemEvent handler, std::intptr_t param) {
        if (registering_)
            gElemManager->AddClickElem(r, nullptr, helpId ? hintOf(helpId) : QString(), helpId, handler,
                                       param, value, vcl::crHandPoint, ViewCursorControl());
    };
    const TElemEvent command = TElemEvent::Of<&TCompilationRenderer::SongListCommand>(this);

    int x = bar.Left;
    // The cell takes the speaker column's width even when there are no exclusions and so no
    // button, which keeps the buttons after it aligned with the columns below.
    if (Options.Has(kOptionSpeaker)) {
        const vcl::TRect cell = vcl::Rect(x, bar.Top, x + GetSpeakerColumnWidth(), bar.Bottom);
        if (HasExcludedSongs(GetDisplayedCompilation(), nullptr)) {
            const bool only = Options.Has(kOptionSpeakerOnly);
            if (only) {
                canvas.Brush.Color = lightBack;
                canvas.FillRect(cell);
            }
            drawGraphic(canvas, skin ? skin->SpeakerOn.get() : nullptr, only ? 1.0 : 0.8,
                        only ? highlight : text, only ? lightBack : back, SmallIconSize, cell);
            element(cell, kCmdSpeakerOnly, 0, command, 0);
        }
        x = cell.Right;
    }

    // At a line height of 20 the square is 10 wide and, in a bar 24 high, 14 tall. Its click area
    // reaches 4 further on each side.
    const vcl::TRect square = vcl::Rect(x + 4, bar.Top + 5, x + L - 6, bar.Bottom - 5);
    canvas.Brush.Color = text;
    canvas.FillRect(square);
    element(grown(square, 4), kCmdMenu, kHelpSongMenu + Kind, command, 0);
    x = square.Right + 4 + M;

    // Each call draws at x and then moves x past its cell, so the order of the calls is the order
    // on screen. Without a skin the picture is missing, but the click area and the space remain.
    auto pairButton = [&](TBitmap32* image, TBitmap32* inverted, bool on, int value, int helpId) {
        const vcl::TRect cell = vcl::Rect(x, bar.Top, x + L + 4, bar.Bottom);
        if (on) {
            canvas.Brush.Color = lightBack;
            canvas.FillRect(cell);
        }
        if (image && inverted)
            drawIconPair(canvas, *image, *inverted, on ? highlight : text, cell);
        element(cell, value, helpId, command, 0);
        x = cell.Right;
    };
    pairButton(skin ? &skin->IconRepeat : nullptr, skin ? &skin->IconRepeatInv : nullptr, RepeatAll,
               kCmdRepeat, RepeatAll ? kHelpRepeatOn : kHelpRepeatOff);
    pairButton(skin ? &skin->IconShuffle : nullptr, skin ? &skin->IconShuffleInv : nullptr, RandomPlay,
               kCmdRandom, RandomPlay ? kHelpRandomOn : kHelpRandomOff);

    // Space kept free at the right edge: the playlist button's column if shown, otherwise just the
    // normal spacing. The stars end to the left of it.
    const int reserve = SongList->ShowPlaylistButton ? kPlaylistButtonColumn : M;
    const int reserveLeft = bar.Right - reserve;
    if (Options.Has(kOptionRating) && !Options.Has(kOptionWideAlbumRows) && RatingFilterSymbol) {
        vcl::TRect stars;
        // Centres the stars, rounding odd sizes up: a bar 24 high and stars of 13 give 12 - 7, so
        // they start 5 below the bar's top.
        const int top = bar.Top + bar.Height() / 2 - (gRatingStarSize + 1) / 2;
        RatingFilterSymbol->DrawFilter(canvas, reserveLeft - gRatingWidth - 1, top, highlight, back, stars);
    }
    if (SongList->ShowPlaylistButton) {
        const vcl::TRect cell = vcl::Rect(reserveLeft, bar.Top, bar.Right, bar.Bottom);
        // Kind 1 offers the whole displayed compilation to the song list's own playlist-button
        // handler. Kind 0 has a switch here that reflects AltButtonMode. For other kinds the
        // column stays blank.
        if (Kind == 1) {
            drawGraphic(canvas, skin ? skin->DotPlaylist.get() : nullptr, 0.8, text, back, SmallIconSize,
                        cell);
            if (registering_)
                gElemManager->AddClickElem(cell, nullptr, hintOf(kHelpPlaylistButton), kHelpPlaylistButton,
                                           SongList->OnPlaylistButtonClick, 1,
                                           ElemValueOf(static_cast<TModelItem*>(GetDisplayedCompilation())),
                                           vcl::crHandPoint, ViewCursorControl());
        } else if (Kind == 0) {
            const bool on = SongList->AltButtonMode;
            if (on) {
                canvas.Brush.Color = lightBack;
                canvas.FillRect(cell);
            }
            drawGraphic(canvas, skin ? skin->DoubleNote.get() : nullptr, on ? 1.0 : 0.8,
                        on ? highlight : text, on ? lightBack : back, SmallIconSize, cell);
            element(cell, kCmdAlbumOrder, 0, command, 0);
        }
    }
    if (gElemManager)
        gElemManager->LowerLayer(2);
}

// Draws the albums as covers in render mode 3 and as rows otherwise, and records what was shown
// for scrolling. For rows, the area comes in as the space available and goes out with its bottom
// at the last line used. With compareArtists set, a row is told when its artist is the same as in
// the row above.
void TCompilationRenderer::drawAlbumList(vcl::TCanvas& canvas, vcl::TRect& area, int helpId,
                                         bool compareArtists, bool wide)
{
    const int L = gLineHeight;
    const int M = gSpacing;
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TCompilation* c = state.Compilation;
    const TElemEvent click = TElemEvent::Of<&TCompilationRenderer::AlbumListClick>(this);
    // Without a compilation the area collapses to no height, so the caller continues right at its
    // top.
    if (!c) {
        area.Bottom = area.Top;
        return;
    }
    if (GetRenderMode() == 3) {
        SongList->RowTableCount = 0;
        TAlbumListIterator albums(c->Members.get(), nullptr);
        vcl::TRect used;
        SongList->DrawCovers(canvas, area, &albums, state.SelectedAlbums.get(), SongList->DefaultOptions,
                             registering_, click, used);
        AlbumListRect = area;
        AlbumRowsPainted = SongList->RowTableCount;
        // Equal to the count, this makes GetMaxAlbumScroll return 0.
        AlbumRowsFit = c->Members->Count();  // the covers view shows every album
        AlbumListBottom = area.Bottom;
        return;
    }

    const int rowHeight = std::max(1, SongList->GetAlbumRowHeight());
    const int count = c->Members->Count();
    // Room for the navigator line is held back before the rows are counted. An area 160 high with
    // rows and lines of 20 fits 141 / 20 = 7 rows. Ten albums then use 7 rows plus the navigator,
    // 160 in total; five albums use 100 and get no navigator. An area too low for a row gives 0.
    const int fit = std::max(0, std::min(count, (area.Height() + 1 - L) / rowHeight));
    // Has to be stored before the scroll position is clamped, because GetMaxAlbumScroll calculates
    // with it.
    AlbumRowsFit = fit;
    area.Bottom = area.Top + fit * rowHeight + (count > fit ? L : 0);
    AlbumListRect = area;
    if (!Options.Has(kOptionNoAlbumListBack)) {
        canvas.Brush.Color = DimColor(scheme.clrArtistAlbumInfo.Color);
        canvas.FillRect(area);
    }
    vcl::TRect rows = area;
    // Keeps a strip for ratings free beside the rows, on the left with the wide-rows option and on
    // the right without it.
    if (wide) {
        if (Options.Has(kOptionWideAlbumRows))
            rows.Left += gRatingWidth + M;
        else
            rows.Right -= gRatingWidth + M;
    }
    // The list may have become shorter or the area taller since the last scroll. With 10 albums
    // and 7 rows the highest first row is 3, so a leftover 5 becomes 3 and the last page stays
    // full.
    FirstVisibleAlbumRow = std::clamp(FirstVisibleAlbumRow, 0, GetMaxAlbumScroll());
    TRenderFlags flags = SongList->DefaultOptions;
    flags.Include(render_flag::kNumberColumn);
    flags.Include(render_flag::kYearColumn);
    if (Kind == 1)
        flags.Include(render_flag::kTimeColumn);
    else
        flags.Exclude(render_flag::kTimeColumn);
    // Only an album that plays unpaused is marked as playing; a paused one shows its selection.
    const TSongInPlay* inPlay = services_.GetSongInPlay(Kind);
    const TAlbum* playing
        = inPlay && inPlay->Playing && !services_.IsDeckIdle(Kind) ? services_.GetDeckAlbum(Kind) : nullptr;
    int y = rows.Top;
    int painted = 0;
    QString previousArtist;
    // The loop ends at the last album or when the rows that fit are used up, whichever comes
    // first.
    for (int i = FirstVisibleAlbumRow; i < count && painted < fit; ++i, ++painted) {
        TAlbum* album = c->Members->GetAlbum(i);
        const bool selected = state.SelectedAlbums->ContainsObject(album);
        int id = helpId;
        // For kind 1 the help text depends on the row's state, and playing outranks selected.
        // Other kinds keep the id passed in.
        if (Kind == 1)
            id = album == playing ? kHelpArtistAlbum : selected ? kHelpAlbumSelected : kHelpAlbumList;
        const QString artist = album->GetArtistText();
        // The first row painted never counts as a repeat, even if the album scrolled out above it
        // has the same artist, so the top row isn't treated as a continuation of something out of
        // sight. Case is ignored.
        const bool sameArtist
            = compareArtists && painted > 0 && artist.compare(previousArtist, Qt::CaseInsensitive) == 0;
        previousArtist = artist;
        vcl::TRect textRect;
        SongList->DrawAlbumRow(canvas, vcl::Rect(rows.Left, y, rows.Right, y + rowHeight), false,
                               album->GetTitleText(), selected, sameArtist, album, false, id, flags,
                               registering_, click, textRect);
        y += rowHeight;
    }
    AlbumRowsPainted = painted;
    AlbumListBottom = y;
    // Appears when not all albums fit, in the line reserved for it above. The wheel works over the
    // whole list area, including the navigator.
    if (count > fit) {
        DrawListNavigator(ElemValueOf(this), canvas, vcl::Rect(area.Left, y, area.Right, y + L), true,
                          FirstVisibleAlbumRow, GetMaxAlbumScroll(),
                          TElemEvent::Of<&TCompilationRenderer::AlbumScrollRepeat>(this), TElemEvent(),
                          DimColor(scheme.clrArtistAlbumInfo.Color), true, true);
        if (registering_)
            gElemManager->AddWheelElem(area, QString(), 0,
                                       TElemWheelEvent::Of<&TCompilationRenderer::ScrollAlbumsByWheel>(this),
                                       GetMaxAlbumScroll(), 0);
    }
}

// Fills one line at the top of the body with a help text that differs for kind 0. In display mode
// 1 nothing is drawn or registered, though Paint still counts the line as painted.
void TCompilationRenderer::drawEmptyText(vcl::TCanvas& canvas, const vcl::TRect& body)
{
    if (services_.DisplayMode() == 1)
        return;
    const int L = gLineHeight;
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    const int id = Kind == 0 ? kHelpEmptyPlaylist : kHelpEmptyPanel;
    const QString text = gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
    const vcl::TRect line = vcl::Rect(body.Left, body.Top, body.Right, body.Top + L);
    canvas.Brush.Color = DimColor(scheme.clrSongs.Color);
    canvas.FillRect(line);
    canvas.Font = scheme.clrMain.Font;
    canvas.Font.Color = DimColor(scheme.clrSongs.Font.Color);
    TextOutElidedCentered(canvas, line.Left, line.Top, true, false, line.Width(), line.Width() - gSpacing,
                          text);
    // The line reacts to hovering and has no click handler. It carries the displayed compilation
    // both as its value and as the target of its highlight.
    if (registering_)
        if (TElem* e
            = gElemManager->AddHoverElem(line, QString(), id, TElemEvent(), 0,
                                         ElemValueOf(static_cast<TModelItem*>(GetDisplayedCompilation()))))
            e->SetHighlight(kHighlightDrop, GetDisplayedCompilation(), 0);
}

// The highest index the first visible row may have: 10 albums with 7 fitting give 3, and 0 means
// there is nothing to scroll. The fitting rows come from the latest paint, so the result is
// meaningful only after the list has been laid out.
int TCompilationRenderer::GetMaxAlbumScroll() const
{
    const TCompilation* c = GetActiveInfoSet()->Compilation;
    const int count = c ? c->Members->Count() : 0;
    return std::max(0, count - AlbumRowsFit);
}

// Repeats the last paint of this panel into the offscreen bitmap and brings it to the screen,
// directly or through the animation. The animation is owned by this call and is destroyed when it
// ends. Without Force the whole screen is redrawn instead and the animation is dropped unplayed.
void TCompilationRenderer::RepaintAnimated(bool Force, std::unique_ptr<TAnimInfo> Animation)
{
    if (!Force) {
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
        return;
    }
    // The highlight is taken off before the repaint, since Paint frees the elements it may refer
    // to. It is worked out again at the end, against the newly registered ones.
    services_.EraseHoverHighlight(false, false);
    vcl::TBitmap& bitmap = services_.OffscreenBitmap();
    // Reaches a little past the clip area, to clear what was drawn just outside it: 100 to 200
    // becomes 97 to 205.
    const vcl::TRect clip = vcl::Rect(LastClipRect.Left - 3, LastClipRect.Top - 3, LastClipRect.Right + 5,
                                      LastClipRect.Bottom + 5);
    bitmap.Canvas().Brush.Color = services_.ColorScheme().clrMain.Color;
    bitmap.Canvas().FillRect(clip);
    vcl::TRect painted;
    // Uses the arguments kept by the previous Paint, so there must have been one. Registration is
    // on, which replaces the click areas along with the picture.
    Paint(bitmap, false, LastClipRect, LastPanelRect, LastFlags, true, painted);
    // The new picture is handed to the animation before it plays, and playing it takes the place
    // of the plain copy below.
    if (Animation) {
        Animation->Capture(bitmap.Image(), true);
        Animation->Window = &services_.Surface();
        Animation->Play(nullptr, services_.Surface().Canvas(), 0);
    } else {
        // Copies just the area Paint reported, with the same margin as was cleared above, so the
        // edges around the panel are refreshed too.
        services_.CopyToScreen(
            vcl::Rect(painted.Left - 3, painted.Top - 3, painted.Right + 5, painted.Bottom + 5));
    }
    services_.UpdateHoverHighlight();
}
