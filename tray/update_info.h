#pragma once

// One release channel of the update description "UpdateInfo.txt" (an INI text with the
// sections "Regular" and "Beta"), and where its release notes and installer go in the updates
// folder. Any one thread.

#include <QString>
#include <QStringList>

class TUpdateInfo {
public:
    static constexpr int kRegular = 1;
    static constexpr int kBeta = 2;

    int Kind = 0;  // 1 regular, 2 beta, 0 none
    int Version = 0;  // build number (2991 shows as "2.9.9.1")
    QString URLInstaller;
    QString URLReleaseNotes;
    QString URLDownload;  // a page to open in the browser instead of a download
    qint64 Size = 0;
    QString Comment;
    int CRCInstaller = 0;  // the installer's CRC-32 in its file-content form (CRC32OfFile)
    QStringList Notes;

    void Clear();
    // Reads the channel's section (kind 1 "Regular", 2 "Beta") of the file. True when the
    // section gives a version and an installer or download address; missing keys read as 0 or
    // empty; a missing file or another kind gives false.
    bool LoadSection(const QString& File, int Kind);

    // The own build is older than this release.
    bool IsNewer() const;
    // NewerOnly: IsNewer; else a version that differs from the own build.
    bool CanInstall(bool NewerOnly) const;
    bool IsValid() const;

    // The local files in the channel's folder below the updates folder (empty without a URL).
    QString NotesFile() const;
    QString InstallerFile() const;
    // The installer file is there with exactly Size bytes and the checksum CRCInstaller.
    bool InstallerPresent() const;
    // The file has exactly Size bytes (not 0) and the checksum CRCInstaller: it is the
    // installer this description announces, not a cut or altered download.
    bool InstallerMatches(const QString& file) const;
};

// The channel folder ("Regular" or "Beta") below gUpdatesDir.
QString UpdateChannelFolder(int Kind);
