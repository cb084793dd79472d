// The rename box of the playlist panel: the window's name edit box placed over the playlist's
// name in the title bar; Enter renames the playlist's file, Esc or a click beside it closes it.

#include "theater/views/compilation_renderer.h"

#include "drawing/colors.h"
#include "foundation/files/wide_paths.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/theater_view_services.h"

#include <QDir>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace comp_rename {

constexpr int kMinBoxWidth = 100;
constexpr int kColorShift = 128;
constexpr int kMinNameLength = 2;

// F2 to F12 go on to the window, so its function keys keep working while a box has the focus.
bool isForwardedKey(int key)
{
    return key >= vcl::VK_F2 && key <= vcl::VK_F12;
}

}  // namespace comp_rename

// Sets up everything closeRenameBox later takes back: the key handlers, the click handler and the
// edit state. Nothing is changed when there is no box or no playlist.
void TCompilationRenderer::BeginRename()
{
    using namespace comp_rename;
    vcl::TEdit* box = services_.FilenameEdit();
    TCompilation* shown = GetShownCompilation();
    if (!box || !shown)
        return;
    // The press on the name may be the start of a drag. If DragSongs takes it, the box must not
    // open.
    if (std::unique_ptr<TSongListIterator> songs = CreateSongIterator())
        if (services_.DragSongs(this, songs.get(), 0, 0))
            return;
    const int height = box->Height();
    // Centres the box on the name but never above its top edge. With top 10 and height 20, a box
    // 14 high starts at 13; one 24 high would start at 8 and is held at 10.
    const int top = std::max(RenameRect.Top, RenameRect.Top + (RenameRect.Height() - height) / 2);
    box->SetBounds(RenameRect.Left, top, std::max(kMinBoxWidth, RenameRect.Width() + 6), height);
    box->SetText(ExtractBaseNameW(shown->PlaylistFile));
    const vcl::TColor panel = services_.ColorScheme().clrPlaylistHeader.Color;
    QPalette palette = box->Edit()->palette();
    // Both colours derive from the header colour, a lighter one behind a darker text, so the box
    // follows the colour scheme.
    palette.setColor(QPalette::Base, vcl::ToQColor(LightenColor(panel, kColorShift, true)));
    palette.setColor(QPalette::Text, vcl::ToQColor(DarkenColor(panel, kColorShift, true)));
    box->Edit()->setPalette(palette);
    box->SetEnabled(true);
    box->SetVisible(true);
    box->Edit()->setFocus();
    box->Edit()->end(false);
    // Both handlers capture this panel and must be removed before it goes away; closeRenameBox
    // does so.
    box->OnKeyDown = [this](vcl::TComponent* sender, int& key, vcl::TShiftState shift) {
        RenameBoxKeyDown(sender, key, shift);
    };
    box->OnKeyUp = [this](vcl::TComponent* sender, int& key, vcl::TShiftState shift) {
        RenameBoxKeyUp(sender, key, shift);
    };
    // Saved before the new handler is set, otherwise closing would restore the panel's own.
    savedClickOutside_ = services_.GetClickOutsideHandler();
    services_.SetClickOutsideHandler([this] { EndRename(); });
    services_.SetEditActive(true);
}

// Only forwards function keys; Enter and Esc act on key up.
void TCompilationRenderer::RenameBoxKeyDown(vcl::TComponent* /*Sender*/, int& Key, vcl::TShiftState Shift)
{
    if (comp_rename::isForwardedKey(Key))
        services_.WindowKeyDown(Key, Shift);
}

// The key first hides or disables the box, and the common end of the method then reads that state
// to finish closing. Each branch therefore changes the box alone.
void TCompilationRenderer::RenameBoxKeyUp(vcl::TComponent* Sender, int& Key, vcl::TShiftState Shift)
{
    using namespace comp_rename;
    // The window's album search box shares this handler; its box is the one that sent the key.
    vcl::TEdit* search = services_.AlbumSearchEdit();
    const bool searchBox = search && Sender == static_cast<vcl::TComponent*>(search);
    vcl::TEdit* box = searchBox ? search : services_.FilenameEdit();
    if (!box)
        return;
    if (isForwardedKey(Key)) {
        services_.WindowKeyUp(Key, Shift);
    } else if (Key == vcl::VK_ESCAPE) {
        if (searchBox) {
            // The search box is closed by its Tag and by disabling it, while the rename box is
            // hidden.
            box->Tag = 0;
            box->SetEnabled(false);
        } else {
            box->SetVisible(false);
        }
    } else if (!searchBox && Key == vcl::VK_RETURN) {
        const QString text = box->Text().trimmed();
        // A name that is too short or a failed rename leaves the box open, so the text can be
        // corrected.
        if (text.size() >= kMinNameLength && RenamePlaylist(text))
            box->SetVisible(false);
    } else if (searchBox && box->Enabled() && box->Visible()) {
        services_.RestartDelayedSearch();
    }
    if (!box->Enabled() || !box->Visible() || (searchBox && box->Tag == 0)) {
        services_.FocusWindow();
        if (searchBox) {
            if (services_.IsSearchActive())
                services_.EndSearch();
            services_.SetEditActive(false);
        } else {
            closeRenameBox();
        }
    }
}

void TCompilationRenderer::EndRename()
{
    if (vcl::TEdit* box = services_.FilenameEdit())
        box->SetVisible(false);
    closeRenameBox();
}

// Call it once per BeginRename: the saved handler is cleared here, so a second call would install
// an empty one.
void TCompilationRenderer::closeRenameBox()
{
    services_.SetClickOutsideHandler(savedClickOutside_);
    savedClickOutside_ = nullptr;
    if (vcl::TEdit* box = services_.FilenameEdit()) {
        box->OnKeyDown = nullptr;
        box->OnKeyUp = nullptr;
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    services_.SetEditActive(false);
}

bool TCompilationRenderer::RenamePlaylist(const QString& Name_)
{
    TCompilation* playlist = GetDisplayedCompilation();
    if (!playlist)
        return false;
    // A typed "/" becomes a blank, so the name cannot reach into another folder.
    const QString name = MakeValidFileName(Name_, false).trimmed();
    // Trimming after the replacement matters: "/Mix" becomes " Mix" and then "Mix", while "/"
    // alone ends up empty and is refused.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    const QString folder = QDir::cleanPath(GetPlaylistFolder());
    const QString target = JoinPath(folder, name + QStringLiteral(".m3u"));
    // A second check on the finished path. Both sides go through cleanPath, so a different
    // spelling of the same folder does not count as a mismatch.
    if (QDir::cleanPath(ExtractFileDirW(target)) != folder)
        return false;
    // The playlist's own rename never replaces a file.
    return playlist->SetPlaylistFile(target);
}
