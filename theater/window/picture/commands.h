#pragma once

// The picture file commands of the album popup's "Image" menu that name files: which cover-file
// template a "Rename" item uses, and the rename itself. Deleting and "Use as front image" go
// through the main picture's manager (TMainPicture::DeleteMainPicture, UseMainPictureAsFront);
// "Edit..." opens the file with the desktop's handler (ShellExecuteWithArgs, "open"): Linux has
// no "edit" verb. Window thread.

#include <QString>

class TAlbumBitmapsLink;

// The menu tags of the "Rename" items.
namespace RenameTags {
inline constexpr int kFront = 0;
inline constexpr int kBack = 1;
inline constexpr int kCD = 2;
inline constexpr int kInlet = 3;
inline constexpr int kFrontInside = 5;
inline constexpr int kOther = 6;
}  // namespace RenameTags

// The template of gCoverFileTemplates a rename item uses: 1 "Back", 2 "CD", 3 "Inlet", 4 "Front
// inside" ("FrontInside-%A-%B"); -1 for "Front" (stored as the front picture instead) and for
// "Other..." and any tag without a template.
int RenameTemplateIndex(int MenuTag);

// Renames the picture file in its folder to the name the template gives for the artist and
// album, keeping the file's extension. A file already of that name is moved aside to a unique
// name first: nothing is replaced. The manager hears of the old file leaving and the new one
// arriving, and the disk monitor ignores both paths' events. Answers the new path, empty when
// nothing was renamed.
QString RenamePictureByTemplate(const QString& File, const QString& Artist, const QString& Album,
                                int TemplateIndex, TAlbumBitmapsLink& Link);
