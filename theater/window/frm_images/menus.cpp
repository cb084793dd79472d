// The theater window's menus and top menu bar: the menus made with the window, the album menu's
// own items, the bar painted on every complete repaint with a click region per title (the mini
// window's top line with its regions), and the View menu's switches following the playing deck.

#include "platform/vcl/menus.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/text_output.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/surface.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/top_menu_bar.h"
#include "theater/window/menus/top_menu_commands.h"
#include "theater/window/menus/view_panels.h"

namespace {

// Room left and right of a title's text.
constexpr int kTitleMargin = 12;

}  // namespace

// Makes the display modes, menus and panel switches and fills them from the settings. The menu
// host must exist before the call, since all three are built on it, and the album menu too unless
// this is the mini player.
void TFrmImages::createMenusAndModes()
{
    parts_.displayModes_ = new TDisplayModes(this, *parts_.menuHost_, miniPlayer_);
    // A reference, so the assignments here and the later one to TrayShowCDArt reach the display
    // modes' own options.
    TDisplayModeOptions& options = parts_.displayModes_->Options;
    options.AlwaysOnTop = settings_.MiniPlayer.AlwaysOnTop;
    options.AutoFocus = settings_.MiniPlayer.AutoFocus;
    options.FadeOut = settings_.MiniPlayer.SkinFadeOut;
    options.TrayShowMini = settings_.DisplayModes.ShowMiniPlayer;
    parts_.menus_ = new TTheaterMenus(this, *parts_.menuHost_);
    parts_.viewPanels_ = std::make_unique<TViewPanels>(*parts_.menuHost_);
    TPanelSwitches& switches = parts_.viewPanels_->Switches;
    switches.ShowArtistPlaylist = settings_.Panels.ArtistPlaylist0;
    switches.ShowCustomPlaylist = settings_.Panels.CustomPlaylist0;
    switches.AutoHidePanels = settings_.Gui.AutoHidePanels;
    switches.AutoHideWhenMaximized = settings_.Gui.AutoHidePanelsWhenMaximized;
    switches.ShowPlaylistHistory = settings_.Panels.ShowPlaylistHistory0;
    switches.ShowArtistHistory = settings_.Panels.ShowArtistHistory0;
    switches.ShowFolderFilterBar = settings_.ShowFolderFilterBar;
    // Comes after the switches are filled, because the View menu's check marks are taken from
    // them.
    parts_.menus_->SetViewChecks(switches, settings_.DisplayModes.ShowMiniPlayer, settings_.MinimizeToTray);
    // One setting feeds both the tray option and the export menu's check mark, which keeps the two
    // in step at the start.
    options.TrayShowCDArt = settings_.CDArt.ShowWhenInTray;
    parts_.menus_->SetExportChecks(settings_.CDArt.ShowWhenInTray, settings_.MSNShowNowPlaying);
    OnPaintFrame = [this](vcl::TCanvas& canvas) { PaintNonClient(canvas); };
    OnFrameMouse = [this](TFrameMouse kind, const QPoint& at) { FrameMouse(kind, at); };
    // The mini player gets no album menu items, playlist commands or song list menu. The item
    // looked up by name is used without a null test, so it has to be in the album menu by this
    // point.
    if (!miniPlayer_) {
        parts_.menus_->AddAlbumMenuItems(albumPopup_.get());
        albumPopup_->Items()
            ->FindByName(QStringLiteral("mnArtistInfoAutoSearch"))
            ->SetChecked(settings_.ArtistInfoAutoSearch);
        createPlaylistCommands();
        createSongListMenu();
        createPlaylistMenus();
    }
}

// Mode 3 goes to 1, and any other mode goes to 3. In the mini player the call does nothing.
void TFrmImages::ToggleMiniMode()
{
    if (!miniPlayer_)
        SetDisplayMode(displayMode_ == 3 ? 1 : 3);
}

void TFrmImages::mnHideInTrayClick()
{
    parts_.displayModes_->HideInTray();
}

// The menu returned still belongs to the menus part; a kind outside the four cases gives null.
vcl::TPopupMenu* TFrmImages::TopMenuPopup(TTopMenuKind kind) const
{
    switch (kind) {
    case TTopMenuKind::Files:
        return parts_.menus_->mnMainFiles;
    case TTopMenuKind::Options:
        return parts_.menus_->mnMainOptions;
    case TTopMenuKind::View:
        return parts_.menus_->mnMainView;
    case TTopMenuKind::Help:
        return parts_.menus_->mnMainHelp;
    }
    return nullptr;
}

void TFrmImages::FollowPlayingDeck()
{
    // While a panel switches what it shows, the playing deck is about to change with it.
    if (parts_.viewPanels_ && displayMode_ != 1 && !viewSwitchGuard_)
        parts_.viewPanels_->FollowPlayingDeck();
}

// Adds one element over the free part of the mini line that handles both the press and the double
// click. Without the element manager the line can't be dragged.
void TFrmImages::registerMiniDragArea(const vcl::TRect& area)
{
    if (!gElemManager)
        return;
    // A press and drag moves the frameless window with the cursor; a double click shows the
    // theater.
    const auto press = [this](TElem* elem, int x, int y) {
        // The press position is relative to the element, so its corner is added before mapping to
        // the screen: with Rect.Left at 40 and x at 5, the surface x is 45.
        parts_.displayModes_->BeginMiniDrag(
            Surface().mapToGlobal(QPoint(elem->Rect.Left + x, elem->Rect.Top + y)));
        // The drag object belongs to the element manager, not to this element. The handlers are
        // therefore set at each press and cleared at the drop, so that a later drag of something
        // else doesn't move the window.
        TDragAndDrop& drag = gElemManager->DragAndDrop;
        // Reads the cursor's screen position, since the window moves during the drag and positions
        // relative to it would shift along.
        drag.OnDragMove = [this](TDragAndDrop*) { parts_.displayModes_->MiniDragTo(vcl::GetCursorPos()); };
        drag.OnDrop = [](TDragAndDrop* ended) {
            ended->OnDragMove = nullptr;
            ended->OnDrop = nullptr;
        };
    };
    gElemManager->AddElemEx(area, nullptr, HelpHint(360), TopMenu::kMiniShowTheater2, TElemEvent(),
                            TElemEvent::From(press),
                            TElemEvent::From([](TElem*, int, int) { ShowTheater(0, QString()); }),
                            TElemEvent(), 0, TopMenu::kMiniShowTheater2);
}

// Paints one of two bars and registers its click regions from the same rectangles, so picture and
// regions agree. Display mode 1 gets the mini line and returns early; otherwise the band of titles
// is drawn, unless the own frame's title bar carries the menu.
void TFrmImages::PaintTopMenuBar()
{
    vcl::TCanvas& canvas = Offscreen.Canvas();
    const TColorPair colors = settings_.Colors[clrTopMenuBar];
    canvas.Font = Font;
    canvas.Font.Style = vcl::fsBold;
    const int lineHeight = layout_.LineHeight;
    // Shared by both bars. The command is stored in the element and read back at the click,
    // together with the rectangle, so one handler serves every title and mark. Without an element
    // manager the bar is painted but takes no clicks.
    const auto click = [this](int command, const vcl::TRect& rect, const QString& hint) {
        if (!gElemManager)
            return;
        gElemManager->AddClickElem(
            rect, nullptr, hint, command,
            TElemEvent::From([this](TElem* elem, int, int) { TopMenuCommand(int(elem->Value), elem->Rect); }),
            0, command);
    };
    if (displayMode_ == 1) {
        const TMiniTopBar bar = MiniTopBarLayout(ClientWidth(), lineHeight, IsTheaterVisible(), miniPlayer_);
        const vcl::TRect line = vcl::Rect(0, 0, ClientWidth(), lineHeight);
        // In its own colours the line stays unfilled, its marks in the header colour.
        const bool own = MiniOwnColors();
        const vcl::TColor text = own ? settings_.MiniPlayer.HeaderColor : colors.Text;
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        // The fill has to come before the marks, which would otherwise be painted over.
        if (!own) {
            canvas.Brush.Color = colors.Fill;
            canvas.FillRect(line);
        }
        canvas.Brush.Color = text;
        canvas.FillRect(bar.OptionsMark);
        DrawShowTriangle(canvas, bar.Triangle, bar.TriangleUp, text);
        click(TopMenu::kSkins, bar.Options, QString());
        click(bar.TriangleCommand, bar.Triangle, QString());
        // An empty rectangle means the layout has no close mark, so neither cross nor exit region
        // is made.
        if (!bar.Close.IsEmpty()) {
            DrawCloseCross(canvas, bar.Close, LightenColor(text, 40, false), text);
            click(TopMenu::kExit, bar.Close, HelpHint(201));
        }
        registerMiniDragArea(bar.Drag);
        return;
    }
    // In the theater the menu sits in the title bar of the own frame when it has one.
    if (OwnFrameShown() && settings_.UiTheater.TitleBarMenu)
        return;
    // The titles as wide as the bold text of the widest sample, centred and clipped.
    const int itemWidth
        = canvas.TextWidth(gHelpInfos ? gHelpInfos->GetHelpText(217) : QString()) + 2 * kTitleMargin;
    // The width was measured with the bold font set above; a sample text 80 pixels wide gives 80 +
    // 2 * 12 = 104 for each title.
    const auto titles = MaxiTopMenuTitles(kTheaterMargin, 1, itemWidth, lineHeight);
    // The band starts at row 1 and leaves row 0 unfilled. With a line height of 18 it ends at 21
    // and is 20 rows high.
    const vcl::TRect band = vcl::Rect(0, 1, ClientWidth(), 1 + lineHeight + 2);
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors.Fill;
    canvas.FillRect(band);
    canvas.Font.Color = colors.Text;
    // With a clear brush the titles are drawn over the band without a background of their own.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    for (const TTopMenuTitle& title : titles) {
        const QString text = gHelpInfos ? gHelpInfos->GetHelpText(title.HelpId) : QString();
        const QString shown = ElideText(text, canvas, title.Rect.Width(), false, false);
        // The shortened text is measured, not the full one, or a cut title would sit too far left.
        // With Left 10, width 104 and text 60 wide, it starts at 10 + 44 / 2 = 32.
        canvas.TextRect(title.Rect, title.Rect.Left + (title.Rect.Width() - canvas.TextWidth(shown)) / 2,
                        title.Rect.Top + 1, shown);
        click(title.Command, title.Rect, HelpHint(title.HelpId));
    }
    // Leaves the shared offscreen canvas with a solid brush, so that fills after this aren't
    // affected by the clear one.
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
}
