/*
 * Names, renames, converts and opens the pictures the pane lists. Both the rename command and
 * BuildRipFileName get their names from BuildCoverNameForFolder, which fills a template from the
 * tags of an audio file in the folder. TPictureCommands adds its tool bar to the pane and hooks
 * itself into the pane's OnEditImage. Rename works on the picture shown, while convert and edit
 * work on the selected entry. An empty string or false means that nothing was done.
 */
#include "studio/pictures/picture_commands.h"

#include "drawing/bitmap32.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_finder.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/picture_host.h"
#include "tags/facade/mp3_tag.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Audio files this deep below the folder still name its pictures.
constexpr int kCoverAudioDepth = 3;

// The extension of a file path or of a web address's path (its query left out).
QString pictureAddressExtension(const QString& address)
{
    // QUrl separates the path from the query, so that what follows a "?" does not end up in the
    // file's extension.
    if (address.contains(QLatin1String("://")))
        return ExtractFileExtW(QUrl(address).path());
    return ExtractFileExtW(address);
}

QString ripCoverTemplate(int slot)
{
    // A slot outside the template list yields an empty pattern, which BuildCoverNameForFolder
    // turns into an empty name.
    if (slot < 0 || slot >= gCoverFileTemplates.Count())
        return {};
    return gCoverFileTemplates[slot];
}

}  // namespace

QString BuildCoverNameForFolder(const QString& folder, int slot, const QString& extension)
{
    const QString pattern = ripCoverTemplate(slot);
    if (folder.isEmpty() || pattern.isEmpty())
        return {};
    // The tags come from a file found on disk, so each call searches the folder tree again and
    // nothing is cached between calls.
    const QString audio = TFileFinder::FindFirstInTree(folder, gAudioPatterns, true, kCoverAudioDepth, {},
                                                       false, true, 0, false);
    if (audio.isEmpty())
        return {};
    QString name;
    BuildCoverFileNameFromTag(audio, pattern, extension, name);
    return name;
}

QString BuildRipFileName(TPictureHost& host, TFolderImagePane& pane, const QString& address, int index,
                         bool overwrite)
{
    const QString folder = host.SelectedTreeFolder();
    // Callers count covers from 0 but the templates are taken from slot 1 on, so index 0, the
    // front, uses slot 1.
    const QString name = BuildCoverNameForFolder(folder, index + 1, pictureAddressExtension(address));
    if (name.isEmpty())
        return {};
    QString result = folder + u'/' + name;
    // A saved web page is a picture under a page's name: the file gets the picture's extension
    // before the free name is looked for, so the counter protects the name actually written.
    if (ExtractFileExtW(result).compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
        result = ChangeFileExtW(result, QStringLiteral("jpg"));
    // With `overwrite` the returned name may belong to an existing file. This function writes
    // nothing itself; it only settles the name.
    if (!overwrite)
        result = MakeUniqueFileName(result);
    // The comparison uses the final name. With "Front.jpg" selected and already on disk, the
    // counter gives "Front(1).jpg", which differs, so the pane is left alone; with `overwrite` the
    // names match.
    if (ExtractNameW(result).compare(pane.cbImages->Text(), Qt::CaseInsensitive) == 0)
        pane.cbImagesChange();
    return result;
}

QString ConvertPictureToJpeg(const QString& picture)
{
    TBitmap32 bitmap;
    // Loaded without a box, so the copy is made from the picture at its natural size and not from
    // the reduced one the pane may hold.
    if (!bitmap.LoadFromImageFile(picture) || bitmap.IsEmpty())
        return {};
    // For a picture that already ends in "jpg" the target is the picture itself; as that exists,
    // the copy gets a counter.
    const QString target = ChangeFileExtW(picture, QStringLiteral("jpg"));
    // Never over a file: a name taken between the look-up and the write only costs a retry.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString free = MakeUniqueFileName(target);
        // If the name offered is taken after all, the conversion gives up before the save could
        // touch that file. Only a failed save leads to another attempt, with a name looked up
        // anew.
        if (QFileInfo::exists(free))
            return {};
        if (bitmap.SaveToJPEGFile(free))
            return free;
    }
    return {};
}

// The pane is passed to the base class as this component's owner. Both references are kept for the
// component's whole life, so the host must live as long as the commands can be used.
TPictureCommands::TPictureCommands(TFolderImagePane& pane, TPictureHost& host)
    : vcl::TComponent(&pane), pane_(pane), host_(host)
{
    OpenPicture = [](const QString& path) { ShellExecuteWithArgs(0, QStringLiteral("open"), path); };

    mnImageRename = new vcl::TPopupMenu(this);
    mnImageRename->Name = QStringLiteral("mnImageRename");
    const QString captions[] = {QStringLiteral("Front picture"), QStringLiteral("Back picture"),
                                QStringLiteral("CD picture"), QStringLiteral("Inlet picture")};
    // The tag doubles as the template slot, 1 to 4, while the captions are indexed from 0. It is
    // captured by value, so each item keeps its own number after the loop.
    for (int tag = 1; tag <= 4; ++tag) {
        auto* item = new vcl::TMenuItem(this);
        item->SetCaption(captions[tag - 1]);
        item->Tag = tag;
        item->OnClick = [this, tag](vcl::TComponent*) { mnRInletImageClick(tag); };
        mnImageRename->Items()->Add(item);
    }
    auto* line = new vcl::TMenuItem(this);
    line->SetCaption(QStringLiteral("-"));
    mnImageRename->Items()->Add(line);
    auto* settings = new vcl::TMenuItem(this);
    settings->SetCaption(QStringLiteral("Change Settings..."));
    settings->OnClick = [this](vcl::TComponent*) { host_.ShowNamingOptions(); };
    mnImageRename->Items()->Add(settings);

    tbImages = new vcl::TToolBar(this);
    tbImages->Name = QStringLiteral("tbImages");
    tbImages->SetParent(pane.pnlImageCommands);

    btnImageRename = new vcl::TToolButton(this);
    btnImageRename->SetCaption(QStringLiteral("Rename"));
    btnImageRename->SetStyle(vcl::tbsDropDown);
    btnImageRename->DropdownMenu = mnImageRename;
    // A click on the button itself opens the menu as well, so the user need not hit the arrow.
    btnImageRename->OnClick = [this](vcl::TComponent*) { btnImageRename->DropDown(); };
    btnImageRename->SetParent(tbImages);
    btnConvertImageFile = new vcl::TToolButton(this);
    btnConvertImageFile->Name = QStringLiteral("btnConvertImageFile");
    btnConvertImageFile->SetCaption(QStringLiteral("Convert to JPG"));
    btnConvertImageFile->OnClick = [this](vcl::TComponent*) { btnConvertImageFileClick(); };
    btnConvertImageFile->SetParent(tbImages);
    // As wide as its buttons, as high as the pane's rows: the pane places it by that width.
    tbImages->SetBounds(0, 0, tbImages->Widget()->sizeHint().width(), kPictureRowHeight);
    // The bounds are unchanged; the call is there to run the pane's layout again, now that the
    // command panel has a child whose width can be measured.
    pane.SetBounds(pane.Left(), pane.Top(), pane.Width(), pane.Height());

    pane.OnEditImage = [this](vcl::TComponent*) { btnIrfanviewClick(); };
}

bool TPictureCommands::mnRInletImageClick(int tag)
{
    const QString current = pane_.ShownImagePath();
    // The web picks are only a condition here: the new name is built from the audio file's tags,
    // not from the picked artist and album.
    if (tag < 1 || tag > 4 || current.isEmpty() || host_.WebArtistPick().isEmpty()
        || host_.WebAlbumPick().isEmpty())
        return false;
    // The target is the folder of the picture shown, so the file stays in its folder whatever the
    // file list displays by then.
    const QString folder = ExtractFileDirW(current);
    const QString name = BuildCoverNameForFolder(folder, tag, ExtractFileExtW(pane_.cbImages->Text()));
    if (name.isEmpty())
        return false;
    // MovePathW refuses an existing target, where a plain rename would replace it.
    return MovePathW(current, folder + u'/' + name);
}

// Built from the pick list and not from ShownImagePath(), because the pane clears that path for a
// GIF, and a GIF is just what the convert command has to reach.
QString TPictureCommands::selectedPicture() const
{
    const QString folder = host_.FileListFolder();
    const QString name = pane_.cbImages->Text();
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return folder + u'/' + name;
}

QString TPictureCommands::btnConvertImageFileClick()
{
    const QString picture = selectedPicture();
    // With nothing selected the result is empty, the same answer as for a conversion that failed.
    return picture.isEmpty() ? QString() : ConvertPictureToJpeg(picture);
}

void TPictureCommands::btnIrfanviewClick()
{
    const QString picture = selectedPicture();
    // Calling an empty std::function would throw, so a cleared OpenPicture turns the command into
    // a no-op.
    if (!picture.isEmpty() && OpenPicture)
        OpenPicture(picture);
}
