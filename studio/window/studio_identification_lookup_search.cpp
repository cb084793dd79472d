// The lookup bar's own searches (artist and album, the artist's albums, artist and title), the
// keys of its edits, and "Remember", which keeps the chosen genre for the album artist.

#include "studio/window/studio_glyphs.h"
#include "studio/window/studio_identification.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/rows/file_row.h"
#include "studio/templates/tag_templates.h"
#include "studio/window/studio_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// Tab and Ctrl+S of a lookup edit; Enter comes by the edit's own signal.
class TLookupEditKeys final : public QObject {
public:
    // Parented to the edit it watches, so Qt deletes the filter together with that edit and the
    // creator need not keep the pointer.
    TLookupEditKeys(QWidget* edit, QWidget* tabTarget, std::function<void()> search)
        : QObject(edit), tabTarget_(tabTarget), search_(std::move(search))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true ends the event here; otherwise the edit would handle Tab as well and move
        // the focus on by Qt's own order. Shift+Tab arrives as Key_Backtab, so it does not match
        // and keeps that order.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            tabTarget_->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            search_();
            return true;
        }
        // Other keys, Enter among them, go on to the edit, which handles them itself and emits
        // returnPressed for Enter.
        return false;
    }

private:
    // Not owned and used unchecked: the target edit has to exist as long as keys can reach the
    // watched one.
    QWidget* tabTarget_;
    std::function<void()> search_;
};

// Leaves the click handler and the place in a line to the caller.
vcl::TToolButton* lookupSearchButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                                     const char* caption)
{
    auto* b = new vcl::TToolButton(owner);
    b->Name = QLatin1String(name);
    b->SetParent(parent);
    // A glyph with the caption as its hint: the bar's widths leave a button's width beside the
    // edits, not a caption's.
    SetStudioGlyph(b->Button(), QStyle::SP_FileDialogContentsView);
    b->Button()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // With just an icon drawn, a screen reader gets the button's name from here.
    b->Button()->setAccessibleName(QLatin1String(caption));
    b->SetHint(QLatin1String(caption));
    b->SetShowHint(true);
    return b;
}

}  // namespace

// Expects the three edits to exist, and the title and album edits to stand in their lines already,
// since the search buttons are placed by the edits' positions.
void TStudioIdentification::buildLookupSearch(QBoxLayout* names, QBoxLayout* album, QBoxLayout* releases)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    btnBrainzSearchTitle
        = lookupSearchButton(owner, grpBrainzTracks, "btnBrainzSearchTitle", "Search for Artist+Title");
    btnBrainzSearchTitle->OnClick
        = [this](vcl::TComponent*) { btnBrainzSearchClick(TLookupSearch::ArtistAndTitle); };
    // An edit at index 2 gets its button at 3. If the edit were not in the line, indexOf would
    // give -1 and the button would land at 0, the front of the line.
    names->insertWidget(names->indexOf(edtBrainzTitle->Widget()) + 1, btnBrainzSearchTitle->Widget());

    mnBrainzSearch = new vcl::TPopupMenu(owner);
    mnBrainzSearch->Name = QStringLiteral("mnBrainzSearch");
    auto* artistAlbums = new vcl::TMenuItem(owner);
    artistAlbums->SetCaption(QStringLiteral("Search for Artist Albums"));
    artistAlbums->OnClick = [this](vcl::TComponent*) { btnBrainzSearchClick(TLookupSearch::ArtistAlbums); };
    mnBrainzSearch->Items()->Add(artistAlbums);
    mnResortAfterQuery = new vcl::TMenuItem(owner);
    mnResortAfterQuery->Name = QStringLiteral("mnResortAfterQuery");
    mnResortAfterQuery->SetCaption(QStringLiteral("Resort after Query"));
    // Checked from the start, so results sort the file list until the user turns this off. The
    // click just flips the mark; takeSearchResult reads it when a result arrives.
    mnResortAfterQuery->SetChecked(true);
    mnResortAfterQuery->OnClick
        = [this](vcl::TComponent*) { mnResortAfterQuery->SetChecked(!mnResortAfterQuery->Checked()); };
    mnBrainzSearch->Items()->Add(mnResortAfterQuery);
    btnBrainzSearchAlbum
        = lookupSearchButton(owner, grpBrainzTracks, "btnBrainzSearchAlbum", "Search for Artist and Album");
    // A click on the button itself searches for artist and album; its arrow opens the menu with
    // the artist's albums and the sort option.
    btnBrainzSearchAlbum->SetStyle(vcl::tbsDropDown);
    btnBrainzSearchAlbum->DropdownMenu = mnBrainzSearch;
    btnBrainzSearchAlbum->OnClick
        = [this](vcl::TComponent*) { btnBrainzSearchClick(TLookupSearch::ArtistAndAlbum); };
    album->insertWidget(album->indexOf(edtBrainzAlbum->Widget()) + 1, btnBrainzSearchAlbum->Widget());
    // Both searches as wide as the wider, the width the bar's layout leaves beside the edits.
    const int searchWidth = std::max(btnBrainzSearchTitle->Widget()->sizeHint().width(),
                                     btnBrainzSearchAlbum->Widget()->sizeHint().width());
    // A fixed width also sets the widget's minimumWidth, which layoutLookupBar reads to reserve
    // room for the album search. With size hints of 24 and 36, both buttons become 36 wide.
    for (vcl::TToolButton* b : {btnBrainzSearchTitle, btnBrainzSearchAlbum})
        b->Widget()->setFixedWidth(searchWidth);

    btnBrainzRemember = new vcl::TButton(owner);
    btnBrainzRemember->Name = QStringLiteral("btnBrainzRemember");
    btnBrainzRemember->SetCaption(QStringLiteral("Remember"));
    btnBrainzRemember->SetParent(grpBrainzTracks);
    btnBrainzRemember->SetHint(QStringLiteral("Remember the genre for the album artist"));
    btnBrainzRemember->SetShowHint(true);
    // Fixed because layoutLookupBar takes this button's room from its minimumWidth, which a size
    // hint alone does not set.
    btnBrainzRemember->Widget()->setFixedWidth(btnBrainzRemember->Widget()->sizeHint().width());
    btnBrainzRemember->OnClick = [this](vcl::TComponent*) { btnBrainzRememberClick(); };
    releases->addSpacing(4);
    releases->addWidget(btnBrainzRemember->Widget());

    // Enter or Ctrl+S searches: the artist's albums from the artist edit, artist and album from
    // the others. Tab goes from the artist to the album and from the others back to the artist.
    const auto keys = [this](vcl::TEdit* edit, vcl::TEdit* tabTarget, TLookupSearch search) {
        // Captures the search by value, because the handlers run after this function's parameters
        // are gone. Enter and Ctrl+S share the one handler, so both start the same search.
        const auto run = [this, search] { btnBrainzSearchClick(search); };
        QObject::connect(edit->Edit(), &QLineEdit::returnPressed, edit->Widget(), run);
        new TLookupEditKeys(edit->Edit(), tabTarget->Edit(), run);
    };
    keys(edtBrainzArtist, edtBrainzAlbum, TLookupSearch::ArtistAlbums);
    keys(edtBrainzAlbum, edtBrainzArtist, TLookupSearch::ArtistAndAlbum);
    // Enter in the title edit does not search by title; that search starts from its button.
    keys(edtBrainzTitle, edtBrainzArtist, TLookupSearch::ArtistAndAlbum);
}

// The buttons, the menu item and the edit keys all come through here. The artist goes into every
// query, the album or title only into the search that names it. The answer arrives in the
// callback, which does nothing when no list came back.
void TStudioIdentification::btnBrainzSearchClick(TLookupSearch search)
{
    TAlbumQuery query;
    query.Artist = edtBrainzArtist->Text();
    if (search == TLookupSearch::ArtistAndAlbum)
        query.Album = edtBrainzAlbum->Text();
    if (search == TLookupSearch::ArtistAndTitle) {
        query.Title = edtBrainzTitle->Text();
        const int focused = window_.FocusedIndex();
        const TFileRow* row = focused >= 0 ? &window_.Row(focused) : nullptr;
        // The focused file's length goes along with the title. With a negative focused index or a
        // row without a tag it is 0, and the search still runs.
        query.Duration = row && row->Tag ? static_cast<int>(row->Tag->Duration) : 0;
    }
    lookup_->AlbumQuery(query, [this](bool listed) {
        if (listed)
            takeSearchResult();
    });
}

// Decides by the number of releases found. Exactly one is loaded at once, and the display is
// refreshed in the callback, when the load has finished; none or several go through
// cbFreeDBChange, after which the file list may be sorted.
void TStudioIdentification::takeSearchResult()
{
    const QStringList& urls = lookup_->ReleaseUrls();
    if (urls.size() == 1) {
        lookup_->LoadRelease(urls.first(), false, [this](bool loaded) {
            // After a failed load this callback leaves the rows, the track list and the fields as
            // they are.
            if (!loaded)
                return;
            refreshRows(true, false, true);
            RepaintLookupTracks();
            window_.ShowFocusedFields();
        });
        return;
    }
    cbFreeDBChange();
    // The scroll comes after the sort, since sorting can bring another row to the top. The count
    // check keeps index 0 valid.
    if (mnResortAfterQuery->Checked() && window_.Count() > 0) {
        window_.cFileView->Sort();
        window_.cFileView->ScrollIntoView(0);
    }
}

void TStudioIdentification::btnBrainzRememberClick()
{
    const QString genre = lookup_->SelectedGenre();
    const QString artist = lookup_->AlbumArtist();
    // Both a genre and an album artist are needed, so no empty key or value is stored from here;
    // tagTemplates_ may also be null.
    if (genre.isEmpty() || artist.isEmpty() || !window_.tagTemplates_)
        return;
    window_.tagTemplates_->SetGenre(artist, genre);
    // The template genre beside the edit fields shows what is stored now.
    window_.ShowTemplateFields(window_.eArtist->Text(), window_.eAlbum->Text());
}
