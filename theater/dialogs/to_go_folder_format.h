#pragma once

// TToGoFolderFormatInfo: how the to-go copier names the folders and files it writes, kept in
// the settings section "To-Go". Window thread only.

#include <QString>

class TkxIniFile;

class TToGoFolderFormatInfo {
public:
    // DirStructure values.
    enum { kFromTags = 0, kFromTagsExpert = 1, kFromOriginalPath = 2, kNoFolders = 3 };
    static inline const QString kDefaultFolderFormat = QStringLiteral("%A\\%B\\%T-%S");

    // Reads the keys from the settings' current section; a missing or unreadable key keeps the
    // default, an empty "FolderFormat" reads as the default pattern.
    void LoadSettings(TkxIniFile& settings);
    // Writes every key into the settings' current section.
    void SaveSettings(TkxIniFile& settings) const;

    // Each setter sets Modified only when the value changes.
    void SetUsePlaylistFolder(bool value) { assign(UsePlaylistFolder, value); }
    void SetKeepPlaylistFilenames(bool value) { assign(KeepPlaylistFilenames, value); }
    void SetFolderArtist(bool value) { assign(FolderArtist, value); }
    void SetFolderAlbum(bool value) { assign(FolderAlbum, value); }
    void SetFolderFormat(const QString& value) { assign(FolderFormat, value); }
    void SetDirStructure(int value) { assign(DirStructure, value); }
    void SetMaxStringLength(int value) { assign(MaxStringLength, value); }
    void SetMaxLengthTotal(int value) { assign(MaxLengthTotal, value); }
    void SetMaxLengthActive(bool value) { assign(MaxLengthActive, value); }
    void SetCutWholeWords(bool value) { assign(CutWholeWords, value); }
    void SetSubFolder(const QString& value) { assign(SubFolder, value); }

    // Read them freely; change them through the setters.
    bool UsePlaylistFolder = false;  // a playlist job goes into a folder named after it
    bool KeepPlaylistFilenames = false;  // stored only
    bool FolderArtist = true;  // "From Tags": an artist folder level
    bool FolderAlbum = true;  // "From Tags": an album folder level
    QString FolderFormat = kDefaultFolderFormat;  // "From Tags (Expert)"
    int DirStructure = kFromTags;
    int MaxStringLength = 16;  // artist, album and title inside a name
    int MaxLengthTotal = 32;  // one path component
    bool MaxLengthActive = false;  // the two limits apply
    bool CutWholeWords = true;
    QString SubFolder;  // stored only
    bool Modified = false;

private:
    template <class T>
    void assign(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            Modified = true;
        }
    }
};
