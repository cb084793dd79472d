// "Show FreeDB Info" with its menu item "Auto-Query", the lookup of the remembered release they
// start (also on entering the Edit Tags tab), and the MusicBrainz logos, which open the service's
// home page in the browser.

#include "studio/window/studio_glyphs.h"
#include "studio/window/studio_identification.h"

#include "online/identify/musicbrainz_settings.h"
#include "online/services/web_browser.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/rows/studio_rows.h"
#include "studio/window/studio_window.h"

#include <QBoxLayout>
#include <QStyle>
#include <QToolButton>

vcl::TToolButton* TStudioIdentification::brainzLogo(vcl::TWinControl* parent, const char* name,
                                                    const QString& caption)
{
    auto* logo = new vcl::TToolButton(static_cast<vcl::TComponent*>(&window_));
    logo->Name = QLatin1String(name);
    logo->SetParent(parent);
    logo->SetCaption(caption);
    logo->SetHint(QStringLiteral("MusicBrainz home page"));
    logo->SetShowHint(true);
    logo->Button()->setAutoRaise(true);
    logo->OnClick = [](vcl::TComponent*) { OpenUrlInBrowser(gMetaBrainzSettings.MusicBrainzHost + u'/'); };
    return logo;
}

void TStudioIdentification::showAsGlyph(vcl::TToolButton* button, QStyle::StandardPixmap glyph,
                                        const QString& caption)
{
    QToolButton* face = button->Button();
    SetStudioGlyph(face, glyph);
    face->setToolButtonStyle(Qt::ToolButtonIconOnly);
    face->setAccessibleName(caption);
    button->SetHint(caption);
    button->SetShowHint(true);
}

void TStudioIdentification::buildFreeDBInfo(QBoxLayout* line)
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    mnFreeDBInfo = new vcl::TPopupMenu(owner);
    mnFreeDBInfo->Name = QStringLiteral("mnFreeDBInfo");
    mnAutoQuery = new vcl::TMenuItem(owner);
    mnAutoQuery->Name = QStringLiteral("mnAutoQuery");
    mnAutoQuery->SetCaption(QStringLiteral("Auto-Query"));
    mnAutoQuery->OnClick = [this](vcl::TComponent*) { mnAutoQueryClick(); };
    mnFreeDBInfo->Items()->Add(mnAutoQuery);
    btnShowFreeDBInfo = new vcl::TToolButton(owner);
    btnShowFreeDBInfo->Name = QStringLiteral("btnShowFreeDBInfo");
    btnShowFreeDBInfo->SetParent(grpBrainzTracks);
    btnShowFreeDBInfo->SetStyle(vcl::tbsDropDown);
    btnShowFreeDBInfo->DropdownMenu = mnFreeDBInfo;
    // As the bar's searches: the album line has a button's room after the year, not a caption's.
    showAsGlyph(btnShowFreeDBInfo, QStyle::SP_FileDialogInfoView, QStringLiteral("Show FreeDB Info"));
    btnShowFreeDBInfo->OnClick = [this](vcl::TComponent*) { btnShowFreeDBInfoClick(); };
    line->addWidget(btnShowFreeDBInfo->Widget());
    imgBrainzLogo = brainzLogo(grpBrainzTracks, "imgBrainzLogo", QStringLiteral("MB"));
    line->addWidget(imgBrainzLogo->Widget());
}

void TStudioIdentification::btnShowFreeDBInfoClick()
{
    // The button works on the focused row's tag; without one it does nothing.
    const int focused = window_.FocusedIndex();
    if (focused < 0 || !window_.Row(focused).Tag)
        return;
    freeDBInfoDown_ = !freeDBInfoDown_;
    btnShowFreeDBInfo->SetDown(freeDBInfoDown_);
    // The focused row with the lookup's values only while the button is down, and the lookup
    // edits from it, which the lookup below searches for.
    window_.rows_->RefreshRow(window_.Row(focused), freeDBInfoDown_, kKeepUserValues);
    window_.RepaintRow(focused);
    window_.ShowLookupFields();
    if (freeDBInfoDown_)
        AutoAlbumLookup();
    refreshRows(true, false, true);
    RepaintLookupTracks();
    window_.ShowFocusedItem();
}

void TStudioIdentification::mnAutoQueryClick()
{
    mnAutoQuery->SetChecked(!mnAutoQuery->Checked());
    if (mnAutoQuery->Checked())
        AutoAlbumLookup();
}

void TStudioIdentification::AutoAlbumLookup()
{
    // The service is asked only while both ask for it; otherwise the caches answer.
    const bool cacheOnly = !(freeDBInfoDown_ && mnAutoQuery->Checked());
    lookup_->AutoAlbumLookup(edtBrainzArtist->Text(), edtBrainzAlbum->Text(), edtBrainzTitle->Text(),
                             cacheOnly, [this] {
                                 refreshRows(true, false, true);
                                 RepaintLookupTracks();
                                 window_.ShowFocusedItem();
                             });
}
