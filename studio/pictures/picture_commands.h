#pragma once

// The picture pane's file commands: naming a picture after the album's tags (the front, back,
// CD and inlet templates of gCoverFileTemplates, slots 1 to 4), renaming the shown picture so,
// turning a GIF into a JPEG, and opening the picture in the desktop's default program.
// No command ever replaces a file: a rename onto an existing name fails, and a conversion
// writes to a free name. Failures are not reported to the user. Main thread only.

#include "platform/vcl/component.h"

#include <QString>

#include <functional>

class TFolderImagePane;
class TPictureHost;

namespace vcl {
class TMenuItem;
class TPopupMenu;
class TToolBar;
class TToolButton;
}  // namespace vcl

// The full file name cover picture `index` (0 front, 1 back, 2 CD, 3 inlet: template slot
// index + 1) of the tree's selected folder gets for a picture at `address` (a path or a web
// address, whose extension the name takes; "html" becomes "jpg"). The name comes from the tags
// of the folder's first audio file (down to 3 folder levels). Unless `overwrite`, a name that
// exists gets a counter ("Front(1).jpg"). Empty without a folder, an audio file or a name.
// When the result's file name is the pane's selected entry (case aside), the pane shows it again.
QString BuildRipFileName(TPictureHost& host, TFolderImagePane& pane, const QString& address, int index,
                         bool overwrite);

// The name a picture of `folder` gets under template slot `slot` with `extension`: built from
// the tags of the folder's first audio file; empty without one or without a name.
QString BuildCoverNameForFolder(const QString& folder, int slot, const QString& extension);

// Writes a JPEG copy of a picture next to it as "<name>.jpg", or under a free name
// ("<name>(1).jpg") when that exists. Returns the file written; empty when the picture cannot
// be read or nothing could be written.
QString ConvertPictureToJpeg(const QString& picture);

// The commands on the pane's tool bar `tbImages` (placed on the pane's command panel): the
// drop-down "Rename" with the menu `mnImageRename` (tags 1 to 4 and "Change Settings..."),
// "Convert to JPG" and the pane's "Edit...".
class TPictureCommands : public vcl::TComponent {
public:
    TPictureCommands(TFolderImagePane& pane, TPictureHost& host);

    // Rename item `tag` (1 front, 2 back, 3 CD, 4 inlet): renames the shown picture after the
    // tags of its folder's audio file, when the web pane's artist and album picks are both set.
    // True when the file was renamed.
    bool mnRInletImageClick(int tag);
    // Converts the selected entry of the file list's folder; the file written, or empty.
    QString btnConvertImageFileClick();
    // Opens the selected entry of the file list's folder for editing.
    void btnIrfanviewClick();

    // Opens a file in the desktop's default program; tests replace it.
    std::function<void(const QString& path)> OpenPicture;

    vcl::TToolBar* tbImages;
    vcl::TToolButton* btnImageRename;
    vcl::TPopupMenu* mnImageRename;
    vcl::TToolButton* btnConvertImageFile;

private:
    QString selectedPicture() const;

    TFolderImagePane& pane_;
    TPictureHost& host_;
};
