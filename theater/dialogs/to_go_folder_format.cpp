/*
 * Moves the to-go folder options between the object's fields and the settings store. Loading hands
 * each field's present value in as the fallback, so a key that can't be read leaves that field as
 * it was. Saving writes the same keys under the same names, so the two lists must be kept in step.
 * Neither method selects a section, so the caller has to do that first.
 */
#include "theater/dialogs/to_go_folder_format.h"

#include "foundation/system/settings_store.h"

void TToGoFolderFormatInfo::LoadSettings(TkxIniFile& settings)
{
    // The fields are assigned directly and not through the setters, so loading leaves Modified
    // untouched.
    UsePlaylistFolder = settings.ReadBoolValue(QStringLiteral("UsePlaylistFolder"), UsePlaylistFolder);
    KeepPlaylistFilenames
        = settings.ReadBoolValue(QStringLiteral("KeepPlaylistFilenames"), KeepPlaylistFilenames);
    FolderArtist = settings.ReadBoolValue(QStringLiteral("FolderArtist"), FolderArtist);
    FolderAlbum = settings.ReadBoolValue(QStringLiteral("FolderAlbum"), FolderAlbum);
    FolderFormat = settings.ReadStringValue(QStringLiteral("FolderFormat"), FolderFormat);
    // The fallback covers only an unreadable key, so a pattern stored as empty text has to be
    // caught here.
    if (FolderFormat.isEmpty())
        FolderFormat = kDefaultFolderFormat;
    DirStructure = settings.ReadIntegerValue(QStringLiteral("DirStructure"), DirStructure);
    MaxStringLength = settings.ReadIntegerValue(QStringLiteral("MaxStringLength"), MaxStringLength);
    MaxLengthTotal = settings.ReadIntegerValue(QStringLiteral("MaxLengthTotal"), MaxLengthTotal);
    MaxLengthActive = settings.ReadBoolValue(QStringLiteral("MaxLengthActive"), MaxLengthActive);
    CutWholeWords = settings.ReadBoolValue(QStringLiteral("CutWholeWords"), CutWholeWords);
    SubFolder = settings.ReadStringValue(QStringLiteral("SubFolder"), SubFolder);
}

// Being const, it can't reset Modified.
void TToGoFolderFormatInfo::SaveSettings(TkxIniFile& settings) const
{
    settings.WriteBoolValue(QStringLiteral("UsePlaylistFolder"), UsePlaylistFolder);
    settings.WriteBoolValue(QStringLiteral("KeepPlaylistFilenames"), KeepPlaylistFilenames);
    settings.WriteBoolValue(QStringLiteral("FolderArtist"), FolderArtist);
    settings.WriteBoolValue(QStringLiteral("FolderAlbum"), FolderAlbum);
    settings.WriteStringValue(QStringLiteral("FolderFormat"), FolderFormat);
    settings.WriteIntegerValue(QStringLiteral("DirStructure"), DirStructure);
    settings.WriteIntegerValue(QStringLiteral("MaxStringLength"), MaxStringLength);
    settings.WriteIntegerValue(QStringLiteral("MaxLengthTotal"), MaxLengthTotal);
    settings.WriteBoolValue(QStringLiteral("MaxLengthActive"), MaxLengthActive);
    settings.WriteBoolValue(QStringLiteral("CutWholeWords"), CutWholeWords);
    settings.WriteStringValue(QStringLiteral("SubFolder"), SubFolder);
}
