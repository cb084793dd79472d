// The studio window's picture pane, its pane buttons, the lower panel's toggle and the tool
// bar's Settings, About and feedback commands: the TfZorvane members of that topic.

#include "studio/window/studio_bar_button.h"
#include "studio/window/studio_glyphs.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"
#include "studio/window/studio_window_parts.h"

#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/program_globals.h"
#include "online/services/web_browser.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/dialogs/config_form.h"
#include "studio/dialogs/feedback_address.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/picture_commands.h"
#include "studio/pictures/picture_host.h"
#include "studio/player/studio_tray_menu.h"
#include "studio/rows/studio_tabs.h"
#include "studio/upkeep/studio_layout.h"
#include "studio/web/web_pane.h"

#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QStyle>
#include <QSysInfo>
#include <QToolButton>

namespace {

// The splitter's pane gives its controls the pane's geometry directly; the picture pane lays
// its own controls out in SetBounds, so every resize goes through there.
class TPicturePaneSizer final : public QObject {
public:
    TPicturePaneSizer(TFolderImagePane& pane) : QObject(pane.Widget()), pane_(pane)
    {
        pane.Widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !placing_) {
            placing_ = true;
            const QRect r = pane_.Widget()->geometry();
            pane_.SetBounds(r.x(), r.y(), r.width(), r.height());
            placing_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFolderImagePane& pane_;
    bool placing_ = false;
};

// The lower panel's toggle shows the window glyph of what a click does: maximise, or restore
// once maximised. A glyph in place of a caption leaves the lower tabs beside it the width their
// captions need at the usual window size.
void showLowerPanelFace(vcl::TSpeedButton& toggle, bool maximised)
{
    QToolButton* face = toggle.Button();
    SetStudioGlyph(face, maximised ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton);
}

}  // namespace

// The window as the picture pane and its commands see it.
class TfZorvane::TWindowPictureHost : public TPictureHost {
public:
    explicit TWindowPictureHost(TfZorvane& window) : w_(window) {}

    QString FileListFolder() const override { return w_.cFileView->Folder(); }
    QString SelectedTreeFolder() const override { return w_.activeTree_->SelectedPath(); }
    QString FileViewRowPath(const QString& name) const override
    {
        for (int i = 0; i < w_.Count(); ++i)
            if (w_.Row(i).FileName().compare(name, Qt::CaseInsensitive) == 0)
                return w_.Row(i).FullPath;
        return QString();
    }
    // Until the web pane is in the window, its picks are the artist and album jump boxes',
    // which follow the focused row.
    QString WebArtistPick() const override { return w_.cbArtists->Text(); }
    QString WebAlbumPick() const override { return w_.cbAlbums->Text(); }
    void ShowNamingOptions() override { w_.ConfigForm()->ShowSettingsPage(); }

private:
    TfZorvane& w_;
};

void TfZorvane::buildPicturePane()
{
    if (!services_.OpenUrl)
        services_.OpenUrl = [](const QString& address) { OpenUrlInBrowser(address); };

    // The file list moves into the upper pane of spFilesImage, beside the picture pane; the
    // lower pane is the lower panel with its maximise toggle.
    QWidget* column = cFileView->Widget()->parentWidget();
    auto* layout = static_cast<QBoxLayout*>(column->layout());
    const int at = layout->indexOf(cFileView->Widget());
    auto* files = static_cast<vcl::TWinControl*>(cFileView->Parent());
    spFilesImage = new vcl::TTwoPaneSplitter(this);
    spFilesImage->Name = QStringLiteral("spFilesImage");
    spFilesImage->SetParent(files);
    spFilesImage->SetOrientation(vcl::soHorizontal);
    layout->removeWidget(cFileView->Widget());
    layout->insertWidget(at, spFilesImage->Widget(), 1);
    spFiles = new vcl::TTwoPaneSplitter(this);
    spFiles->Name = QStringLiteral("spFiles");
    spFiles->SetParent(spFilesImage->Pane1());
    cFileView->SetParent(spFiles->Pane1());

    parts_->PictureHost = std::make_unique<TWindowPictureHost>(*this);
    pnlPicture = new TFolderImagePane(this, *parts_->PictureHost);
    pnlPicture->Name = QStringLiteral("pnlPicture");
    pnlPicture->SetParent(spFiles->Pane2());
    new TPicturePaneSizer(*pnlPicture);
    PictureCommands = new TPictureCommands(*pnlPicture, *parts_->PictureHost);

    pnlLowerPanel = new vcl::TPanel(this);
    pnlLowerPanel->Name = QStringLiteral("pnlLowerPanel");
    pnlLowerPanel->SetParent(spFilesImage->Pane2());
    auto* lower = new QVBoxLayout(pnlLowerPanel->Widget());
    lower->setContentsMargins(0, 0, 0, 0);
    // A page stands right under its tab, and a panel kept to its tabs is exactly their height.
    lower->setSpacing(0);
    auto* lowerBar = new QHBoxLayout;
    lower->addLayout(lowerBar);
    lower->addStretch(1);
    lowerBar->addStretch(1);
    btnCloseInternetPanel = StudioBarButton(this, lowerBar, pnlLowerPanel, "btnCloseInternetPanel", "",
                                            "Maximize or restore the lower panel");
    showLowerPanelFace(*btnCloseInternetPanel, false);
    parts_->LowerPanelToggle = std::make_unique<TLowerPanelToggle>(*spFilesImage);
    parts_->LowerPanelToggle->OnFaceChange
        = [this](bool maximised) { showLowerPanelFace(*btnCloseInternetPanel, maximised); };

    // The tool bar's pane and dialog buttons.
    auto* tools = static_cast<QBoxLayout*>(btnRefresh->Widget()->parentWidget()->layout());
    auto* toolsPanel = static_cast<vcl::TWinControl*>(btnRefresh->Parent());
    btnImagePane = StudioBarButton(this, tools, toolsPanel, "btnImagePane", "Images", "Toggle Image Panel");
    btnImagePane->SetVisible(false);
    btnImagePane->Tag = 1;
    btnImagePane->SetDown(true);
    btnCloseImagePanel = StudioBarButton(this, tools, toolsPanel, "btnCloseImagePanel", "Close Images",
                                         "Close the picture pane");
    btnSettings = StudioBarButton(this, tools, toolsPanel, "btnSettings", "Settings", "Settings");
    btnAbout = StudioBarButton(this, tools, toolsPanel, "btnAbout", "About", "About");
    btnFeedback
        = StudioBarButton(this, tools, toolsPanel, "btnFeedback", "Feedback", "Display feedback form (F1)");

    btnImagePane->OnClick = [this](vcl::TComponent*) { btnDetailViewClick(btnImagePane); };
    btnCloseImagePanel->OnClick = [this](vcl::TComponent*) { btnCloseTagPanelClick(btnCloseImagePanel); };
    btnCloseInternetPanel->OnClick
        = [this](vcl::TComponent*) { btnCloseTagPanelClick(btnCloseInternetPanel); };
    for (vcl::TSpeedButton* button : {btnSettings, btnAbout, btnFeedback})
        button->OnClick = [this, button](vcl::TComponent*) { btnCheckForUpdateClick(button); };
    // As with the window's other splitters, a position is kept when the user lets go of the bar.
    for (vcl::TTwoPaneSplitter* splitter : {spFiles, spFilesImage})
        splitter->OnDrop = [this, splitter](vcl::TComponent*) {
            if (splitter == spFilesImage)
                parts_->LowerPanelAtItsBar = false;
            StoreSplitterPos(splitter);
        };
    // Until the user moves it, the lower panel shows only its tabs: the tag pane under the
    // splitter and the lookup group over the list leave the list little height at 1000x700.
    constexpr int kNoStoredPosition = -1;
    spFilesImage->Tag = ReadSplitterSetting(settingsFile_, spFilesImage->Name, kNoStoredPosition);
    parts_->LowerPanelAtItsBar = spFilesImage->Tag == kNoStoredPosition;
    if (parts_->LowerPanelAtItsBar)
        spFilesImage->Tag = 0;  // placed at the first resize, when the splitter has its height
    spFiles->Tag = ReadSplitterSetting(settingsFile_, spFiles->Name, 560);
    vcl::SetSplitterPos(*spFilesImage, spFilesImage->Tag);
    vcl::SetSplitterPos(*spFiles, spFiles->Tag);
    Widget()->setMinimumSize(kStudioMinWidth, kStudioMinHeight);
    spFiles->OnClick = [this](vcl::TComponent*) { vcl::SetPaneVisibility(*spFiles, true, true, true); };
    buildUpkeepControls();
}

// ---- the picture pane's part of the focused row and of the file list's menu

namespace studio_window_pictures {

enum : int {
    kPicMenuRenameFront = 32801,
    kPicMenuRenameInlet = 32804,
    kPicMenuConvert = 32805,
    kPicMenuRenameSettings = 32806,
    kPicMenuPlay = 32900,
};

bool IsGifName(const QString& name)
{
    return name.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

}  // namespace studio_window_pictures

void TfZorvane::showFocusedPlayerItem()
{
    const TFileRow* row = RowAt(FocusedIndex());
    if (!row)
        return;
    btnPlay->SetEnabled(row->Tag != nullptr);
    mnTray->mnTrayPlay->SetEnabled(btnPlay->Enabled());
    if (!row->Tag && IsImageFile(row->FileName())) {
        const QStringList names = pnlPicture->cbImages->Items();
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(row->FileName(), Qt::CaseInsensitive) == 0) {
                pnlPicture->cbImages->SetItemIndex(i);
                pnlPicture->cbImagesChange();
                break;
            }
    } else if (!row->Tag && tab_ == kTabInternet
               && row->FileName().endsWith(QLatin1String(".url"), Qt::CaseInsensitive)
               && cFileView->Widget()->rect().contains(cFileView->Widget()->mapFromGlobal(QCursor::pos()))) {
        // Only a row the user points at: a focus that moves by itself opens no page.
        identification_->WebPane().NavigateToShortcut(row->FullPath);
    } else if (row->Tag && btnAutoplay->Down() && PlayingItem() != FocusedIndex()) {
        // The row in play is not started again by a refresh of the display.
        PlayFile(row->FullPath, 0);
    }
    pnlPicture->SetVisible(true);
}

std::vector<TMenuItem> TfZorvane::PictureMenuItems(const TFileRow& row)
{
    using namespace studio_window_pictures;
    std::vector<TMenuItem> items;
    if (row.Tag || !IsImageFile(row.FileName()))
        return items;
    if (IsGifName(row.FileName())) {
        items.push_back({QStringLiteral("Convert to JPG"), kPicMenuConvert});
    } else if (!parts_->PictureHost->WebArtistPick().isEmpty()
               && !parts_->PictureHost->WebAlbumPick().isEmpty() && !pnlPicture->ShownImagePath().isEmpty()) {
        const char* const kinds[] = {"Front", "Back", "CD", "Inlet"};
        for (int i = 0; i < 4; ++i)
            items.push_back(
                {QStringLiteral("Rename as %1 image").arg(QLatin1String(kinds[i])), kPicMenuRenameFront + i});
        items.push_back({QStringLiteral("Change Rename Settings..."), kPicMenuRenameSettings});
    }
    items.push_back({QString(), 0});
    return items;
}

bool TfZorvane::PlayerPictureCommand(int command)
{
    using namespace studio_window_pictures;
    // The list's folder watch shows a renamed or written picture.
    if (command >= kPicMenuRenameFront && command <= kPicMenuRenameInlet) {
        PictureCommands->mnRInletImageClick(command - kPicMenuRenameFront + 1);
    } else if (command == kPicMenuConvert) {
        PictureCommands->btnConvertImageFileClick();
    } else if (command == kPicMenuRenameSettings) {
        ConfigForm()->ShowSettingsPage();
    } else if (command == kPicMenuPlay) {
        if (const TFileRow* row = RowAt(FocusedIndex()); row && row->Tag)
            PlayFile(row->FullPath, 0);
    } else {
        return false;
    }
    return true;
}

void TfZorvane::btnCloseTagPanelClick(vcl::TSpeedButton* sender)
{
    if (sender == btnCloseInternetPanel) {
        parts_->LowerPanelToggle->Toggle();
        btnCloseInternetPanel->Tag = parts_->LowerPanelToggle->Maximised() ? 1 : 0;
        return;
    }
    sender->Tag = 0;
    if (sender == btnCloseImagePanel)
        vcl::SetPaneVisibility(*spFiles, true, false, true);
    else if (sender == btnCloseBrainzPanel)
        closeLookupPane();
    else if (sender == btnCloseTreePanel)
        vcl::SetPaneVisibility(*splitMain, false, true, true);
}

void TfZorvane::closeLookupPane()
{
    // The lookup group's pane goes (the first, unless the panes were exchanged); the list stays.
    vcl::TTwoPaneSplitter& split = *identification_->spBrainzFiles;
    const bool lookupSecond = identification_->grpBrainzTracks->Parent() == split.Pane2();
    vcl::SetPaneVisibility(split, lookupSecond, !lookupSecond, true);
}

void TfZorvane::btnDetailViewClick(vcl::TSpeedButton* sender)
{
    sender->Tag = sender->Tag == 1 ? 0 : 1;
    sender->SetDown(sender->Tag == 1);
    if (sender == btnImagePane)
        vcl::SetPaneVisibility(*spFiles, true, sender->Tag == 1, true);
}

TLowerPanelToggle& TfZorvane::LowerPanelToggle()
{
    return *parts_->LowerPanelToggle;
}

void TfZorvane::pictureFolderChanged()
{
    pnlPicture->UpdateFolderImage(cFileView->Folder());
}

TfrmConfig* TfZorvane::ConfigForm()
{
    if (!configForm_)
        configForm_ = new TfrmConfig(this, settingsFile_);
    return configForm_;
}

void TfZorvane::btnCheckForUpdateClick(vcl::TSpeedButton* sender)
{
    if (sender == btnSettings)
        ConfigForm()->ShowSettingsPage();
    else if (sender == btnAbout)
        ConfigForm()->ShowAboutPage();
    else if (sender == btnFeedback)
        services_.OpenUrl(
            FeedbackAddress(gMakerWebsite, GetVersionString(true), QSysInfo::prettyProductName()));
}
