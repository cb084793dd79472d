// The file list's menu items for a picture: naming the picture the pane shows after the songs'
// tags (the cover templates of the settings), and turning a GIF into a JPEG.
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list.h"
#include "platform/vcl/std_controls.h"
#include "studio/dialogs/config_form.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/picture_commands.h"
#include "studio/window/studio_window.h"

namespace studio_window_picture_names_detail {

// The four rename ids must stay consecutive and in this order, because PictureListCommand turns an
// id into a picture kind by subtraction and tests the group as one range.
constexpr int kRenameFront = 32801;  // to 32804: back, CD, inlet
constexpr int kRenameInlet = 32804;
constexpr int kConvertToJpg = 32805;
constexpr int kRenameSettings = 32806;

bool IsGif(const QString& path)
{
    return path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

}  // namespace studio_window_picture_names_detail

using namespace studio_window_picture_names_detail;

// Gives nothing for a row that is no image. A GIF gets only the conversion; another image gets the
// rename items only while both jump boxes have text and the pane shows a picture.
std::vector<TMenuItem> TfZorvane::PictureMenuItems(const TFileRow& row) const
{
    if (!IsImageFile(row.FullPath))
        return {};
    std::vector<TMenuItem> items;
    if (IsGif(row.FullPath)) {
        items.push_back({QStringLiteral("Convert to JPG"), kConvertToJpg});
    } else if (!cbArtists->Text().isEmpty() && !cbAlbums->Text().isEmpty()
               && !pnlPicture->ShownImagePath().isEmpty()) {
        items.push_back({QStringLiteral("Rename as Front image"), kRenameFront});
        items.push_back({QStringLiteral("Rename as Back image"), kRenameFront + 1});
        items.push_back({QStringLiteral("Rename as CD image"), kRenameFront + 2});
        items.push_back({QStringLiteral("Rename as Inlet image"), kRenameInlet});
        items.push_back({QStringLiteral("Change Rename Settings..."), kRenameSettings});
    }
    // Added for every image row, so a PNG with an empty artist box yields this entry alone; its id
    // 0 matches no branch of PictureListCommand.
    items.push_back({QString(), 0});
    return items;
}

// True means the id belongs to this group, even if the picture command changed nothing; false
// leaves it unhandled.
bool TfZorvane::PictureListCommand(int command)
{
    if (command >= kRenameFront && command <= kRenameInlet) {
        // Kinds count from 1: 32803 gives 32803 - 32801 + 1 = 3, the CD image.
        if (PictureCommands->mnRInletImageClick(command - kRenameFront + 1))
            cFileView->Refill();
        return true;
    }
    if (command == kConvertToJpg) {
        // An empty result skips the refill.
        if (!PictureCommands->btnConvertImageFileClick().isEmpty())
            cFileView->Refill();
        return true;
    }
    if (command == kRenameSettings) {
        ConfigForm()->ShowSettingsPage();
        return true;
    }
    return false;
}
