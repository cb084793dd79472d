#pragma once

// TUpdateManager: the tray's update check. It fetches the update description "UpdateInfo.txt"
// from the update server ("UpdateManager" settings "Server", "UserName", "Password" under the
// local machine's key; empty by default, and then nothing is requested and a check fails), the
// release notes of both channels, and on request the chosen channel's installer, which it
// leaves in the channel's folder and shows in the file manager: nothing downloaded is ever run.
//
// The credentials go only to the server's own host (never to a host it redirects to, nor to
// another host named in the description) and are never logged or shown. The downloads run on a
// thread of their own while the caller waits, serving its messages. Main thread.

#include "tray/update_info.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TMemoryStreamW;

// The update manager's translatable texts ("gUpdateStrings", 19 entries; see the .cpp).
extern QStringList gUpdateStrings;
void LoadUpdateStrings();
// Entry Index with each "%s" replaced by the next argument, and "CRLF" (or the language
// file's CR LF) by a line break.
QString UpdateText(int Index, const QStringList& Args = {});

// Called while a download runs with the bytes received so far; true cancels it.
using TUpdateProgressEvent = std::function<bool(std::int64_t Received)>;

// The download function of the update manager: the reply's body, or none when the request
// failed, was cancelled or the address is empty. PumpMessages serves the caller's posted
// messages while it waits. Credentials are used when not empty.
std::unique_ptr<TMemoryStreamW> HTTPGetStream(const QString& URL, bool PumpMessages, const QString& UserName,
                                              const QString& Password,
                                              const TUpdateProgressEvent& OnProgress);

// What shows a folder to the user (xdg-open); a test records it. An empty function restores
// xdg-open.
void SetUpdateFolderOpener(std::function<bool(const QString& Folder)> Opener);

class TUpdateManager {
public:
    explicit TUpdateManager(TUpdateProgressEvent OnProgress);

    QString ErrorText;
    double LastCheckDate = 0;  // whole days since 1899-12-30, 0 never
    QString UpdateInfoFile;
    TUpdateInfo Regular;
    TUpdateInfo Beta;
    std::int64_t ExpectedSize = 0;
    bool AutoCheck = true;
    int AutoCheckInterval = 3;
    bool CheckForBetas = false;
    // The update server ("http://host" or "https://host"), and its credentials.
    QString Server;
    QString UserName;
    QString Password;
    // The file the last InstallUpdate left the installer in.
    QString DownloadedInstaller;

    void LoadSettings();
    void SaveSettings();

    // Fetches URL into File (replaced; removed first) when at least MinSize bytes arrive.
    bool DownloadFile(const QString& URL, const QString& File, std::int64_t MinSize, bool WithCredentials);
    bool DownloadUpdateInfo();
    bool LoadInfo();
    bool LoadNotes(bool Download);
    bool CheckNow();
    void Reload();
    bool IsCheckDue() const;
    // Brings the channel's installer into its folder (an existing file of its name is kept:
    // the download takes a free name, and is written only when complete) and shows the folder.
    // Only a file with the description's size and checksum is kept and shown (a download that
    // differs is deleted, an existing file that differs is left and downloaded past). Never
    // runs it.
    bool InstallUpdate(int Kind);

    bool IsNewer(int Kind) const;
    bool CanInstall(int Kind, bool NewerOnly) const;
    int VersionOf(int Kind) const;
    const TUpdateInfo* Channel(int Kind) const;

    // The description's address on the server (empty without a server).
    QString DescriptionURL() const;
    // Whole days from LastCheckDate to now.
    int DaysSinceCheck() const;

private:
    bool credentialsFor(const QString& url) const;

    TUpdateProgressEvent onProgress_;
};

// Now as a local date-time: days since 1899-12-30.
double LocalNow();
