/*
 * Fetches the update description and release notes, and brings an installer into its channel's
 * folder. CheckNow runs the chain in a fixed order: fetch the description, parse it into Regular
 * and Beta, then get the notes, whose file names come from the parsed addresses. Reload works from
 * the files already on disk and requests nothing. Downloads go through HTTPGetStream, which holds
 * its caller until the transfer ends but can serve messages meanwhile, so other handlers may run
 * in the middle of a download.
 */
#include "tray/update_manager.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/safe_save.h"
#include "foundation/files/streams.h"
#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "foundation/text/log.h"
#include "online/http/http_thread.h"
#include "platform/vcl/clock/message_pump.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cmath>

// The texts are picked by position, with bare numbers here and in the dialog (17 is "Download"),
// so the order must stay and new texts belong at the end.
QStringList gUpdateStrings = {
    QStringLiteral(
        "Unable to contact update server.CRLFPlease check your internet connection and try again later."),
    QStringLiteral("Downloading update infos failed"),
    QStringLiteral("Your version %s is up to date!"),
    QStringLiteral("Your current version %s is newer than the last regular version %s"),
    QStringLiteral("There is a newer version %s available than your current version %s"),
    QStringLiteral("Current Version: %s  New Version: %s"),
    QStringLiteral("Not checked for updates yet!"),
    QStringLiteral("Last update check: Today"),
    QStringLiteral("Last update check: Yesterday"),
    QStringLiteral("Last update check: %s day(s) ago"),
    QStringLiteral("Unable to retrieve update informationCRLFCRLFPlease check your internet connection!"),
    QStringLiteral("No new update available!"),
    QStringLiteral("Your current version %s is newer than the version %s you want to install!CRLFCRLFDo you "
                   "really want to install the older version?"),
    QStringLiteral("Unable to download and install update!"),
    QStringLiteral("%s of %s copied"),
    QStringLiteral("Update"),
    QStringLiteral("Cancel Download"),
    QStringLiteral("Download"),
    QStringLiteral("Cancelling, please wait..."),
};

// Passes the last index, 18 for the 19 entries, not the count. Without gControlTextChanger the
// built-in English texts stay.
void LoadUpdateStrings()
{
    if (gControlTextChanger)
        gControlTextChanger->GetTexts(QStringLiteral("gUpdateStrings"), gUpdateStrings,
                                      int(gUpdateStrings.size()) - 1);
}

QString UpdateText(int Index, const QStringList& Args)
{
    // An index outside the list gives an empty text.
    QString text = gUpdateStrings.value(Index);
    // The built-in texts mark a line break "CRLF"; a language file has made it "\r\n" already.
    text.replace(QStringLiteral("CRLF"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The search goes on behind the inserted argument, so a "%s" inside an argument is not filled
    // in. "%s of %s copied" with "1 MB" and "3 MB": the first goes in at 0, the search resumes at
    // 4 and finds the second at 8. Spare arguments are dropped; spare placeholders stay.
    qsizetype from = 0;
    for (const QString& arg : Args) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

namespace {

constexpr int kTimeoutSeconds = 5;
constexpr int kPollMs = 40;
// A failure within this time is reported as a failed download (text 1), a slower one as a server
// that cannot be reached (text 0).
constexpr int kQuickFailureMs = 5000;
// Shorter replies count as failures, even when the request itself succeeded.
constexpr std::int64_t kMinInfoBytes = 20;
constexpr std::int64_t kMinInstallerBytes = 100000;
const QString kSection = QStringLiteral("UpdateManager");

std::function<bool(const QString&)> gFolderOpener;

bool openFolder(const QString& folder)
{
    if (gFolderOpener)
        return gFolderOpener(folder);
    // True says that xdg-open was started, not that a folder came up.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

// Scheme, host and port of an address, the same for two addresses of one server.
QString origin(const QString& url)
{
    const QUrl u(url);
    // An address without a host has no origin. credentialsFor relies on the empty result to refuse
    // it.
    if (!u.isValid() || u.host().isEmpty())
        return QString();
    return u.scheme().toLower() + QStringLiteral("://") + u.host().toLower() + QLatin1Char(':')
        + QString::number(u.port(u.scheme().toLower() == QLatin1String("https") ? 443 : 80));
}

// Writes the bytes to a file that does not exist yet (never through an existing name or link);
// a failed write leaves no file.
bool writeNewFile(const QString& path, const char* data, qint64 size)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // QFile buffers its writes, so a full disk may show up only at the flush.
    const bool ok = out.write(data, size) == size && out.flush();
    out.close();
    if (!ok)
        out.remove();
    return ok;
}

}  // namespace

void SetUpdateFolderOpener(std::function<bool(const QString& Folder)> Opener)
{
    gFolderOpener = std::move(Opener);
}

// The whole part counts days and the fraction is the time of day: 6:00 on 1900-01-01 is 2.25.
double LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return double(epoch.date().daysTo(now.date())) + double(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

std::unique_ptr<TMemoryStreamW> HTTPGetStream(const QString& URL, bool PumpMessages, const QString& UserName,
                                              const QString& Password, const TUpdateProgressEvent& OnProgress)
{
    if (URL.isEmpty())
        return nullptr;
    try {
        std::unique_ptr<TkxHTTPThread> thread
            = TkxHTTPThread::CreateAuthorizedDownload(URL, kTimeoutSeconds, UserName, Password);
        while (!thread->IsDone()) {
            // The progress event runs on the caller's thread, before each wait, and may therefore
            // touch controls.
            if (OnProgress && OnProgress(thread->BytesReceived())) {
                thread->Cancel();
                continue;
            }
            // Short waits give progress and messages their turn; one long wait would freeze the
            // window.
            thread->WaitFor(kPollMs, false);
            // Clicks are handled in here. That is how a click on the dialog's cancel button gets
            // through while InstallUpdate is still running.
            if (PumpMessages)
                vcl::ProcessMessages();
        }
        std::unique_ptr<TMemoryStreamW> stream = thread->TakeStream();
        // Only a 200 reply counts, so the body of an error page is never stored as a description
        // or an installer.
        if (thread->Failed() || thread->StatusCode() != 200)
            return nullptr;
        return stream;
    } catch (...) {
        // An exception ends as an empty result, which callers treat like any other failed request.
        LogError(QStringLiteral("Exception in HTTP-Thread::GetMem") + URL);
        return nullptr;
    }
}

TUpdateManager::TUpdateManager(TUpdateProgressEvent OnProgress) : onProgress_(std::move(OnProgress))
{
    UpdateInfoFile = gUpdatesDir + QStringLiteral("/UpdateInfo.txt");
    Regular.Kind = TUpdateInfo::kRegular;
    Beta.Kind = TUpdateInfo::kBeta;
}

// Without gSettings the fields keep the values they have.
void TUpdateManager::LoadSettings()
{
    if (!gSettings)
        return;
    gSettings->SwitchRootKey(registry::HKEY_LOCAL_MACHINE);
    gSettings->SetSection(kSection);
    AutoCheck = gSettings->ReadBoolValue(QStringLiteral("AutoCheck"), true);
    AutoCheckInterval = gSettings->ReadIntegerValue(QStringLiteral("AutoCheckInterval"), 3);
    LastCheckDate = gSettings->ReadIntegerValue(QStringLiteral("LastCheckDate"), 0);
    CheckForBetas = gSettings->ReadBoolValue(QStringLiteral("CheckForBetas"), false);
    Server = gSettings->ReadStringValue(QStringLiteral("Server"), QString());
    UserName = gSettings->ReadStringValue(QStringLiteral("UserName"), QString());
    Password = gSettings->ReadStringValue(QStringLiteral("Password"), QString());
    // gSettings is shared: whoever uses it next finds the current user's key selected, not the
    // local machine's.
    gSettings->SwitchRootKey(registry::HKEY_CURRENT_USER);
}

// Server, UserName and Password are read by LoadSettings but not written back here.
void TUpdateManager::SaveSettings()
{
    if (!gSettings)
        return;
    gSettings->SwitchRootKey(registry::HKEY_LOCAL_MACHINE);
    gSettings->SetSection(kSection);
    gSettings->WriteBoolValue(QStringLiteral("AutoCheck"), AutoCheck);
    gSettings->WriteIntegerValue(QStringLiteral("AutoCheckInterval"), AutoCheckInterval);
    gSettings->WriteIntegerValue(QStringLiteral("LastCheckDate"), int(std::trunc(LastCheckDate)));
    gSettings->WriteBoolValue(QStringLiteral("CheckForBetas"), CheckForBetas);
    gSettings->SwitchRootKey(registry::HKEY_CURRENT_USER);
}

QString TUpdateManager::DescriptionURL() const
{
    QString server = Server.trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server.isEmpty() ? QString() : server + QStringLiteral("/software/updates/UpdateInfo.txt");
}

bool TUpdateManager::credentialsFor(const QString& url) const
{
    const QString server = origin(DescriptionURL());
    // Without the first test, a missing server and an invalid address would match, both having an
    // empty origin. Scheme and port count too: a server given as https gets no credentials sent
    // over http.
    return !server.isEmpty() && origin(url) == server;
}

bool TUpdateManager::DownloadFile(const QString& URL, const QString& File, std::int64_t MinSize,
                                  bool WithCredentials)
{
    const std::uint32_t start = GetTimeMs();
    // The old file goes before the request, so after a failure no stale copy can pass for the new
    // one.
    if (QFileInfo::exists(File))
        QFile::remove(File);
    const bool send = WithCredentials && credentialsFor(URL);
    std::unique_ptr<TMemoryStreamW> stream
        = HTTPGetStream(URL, true, send ? UserName : QString(), send ? Password : QString(), onProgress_);
    bool ok = false;
    if (stream && stream->Size() >= MinSize && MinSize >= 0)
        ok = SaveFileSafely(File, QByteArray(stream->Memory(), stream->Size()), 0)
            && QFileInfo(File).isFile();
    // A failed save lands here as well as a failed transfer. ErrorText is left alone on success.
    if (!ok)
        ErrorText = UpdateText(GetTimeMs() - start <= kQuickFailureMs ? 1 : 0);
    return ok;
}

bool TUpdateManager::DownloadUpdateInfo()
{
    if (!DownloadFile(DescriptionURL(), UpdateInfoFile, kMinInfoBytes, true))
        return false;
    return DownloadFile(DescriptionURL(), UpdateInfoFile, kMinInfoBytes, true);
}

// Both sections are always read, but only the regular one decides the result: a description
// without a beta release is still good. Loading empties Notes, so LoadNotes has to follow.
bool TUpdateManager::LoadInfo()
{
    const bool regular = Regular.LoadSection(UpdateInfoFile, TUpdateInfo::kRegular);
    Beta.LoadSection(UpdateInfoFile, TUpdateInfo::kBeta);
    return regular;
}

bool TUpdateManager::LoadNotes(bool Download)
{
    // A file that cannot be opened leaves Notes as they were.
    auto load = [](TUpdateInfo& info) {
        QFile file(info.NotesFile());
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            info.Notes = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    };
    const QString regular = Regular.NotesFile();
    if (regular.isEmpty())
        return false;
    // A notes file already on disk is used as it is and not fetched again.
    if (!QFileInfo::exists(regular)) {
        if (!Download || !DownloadFile(Regular.URLReleaseNotes, regular, kMinInfoBytes, true))
            return false;
    }
    if (!QFileInfo::exists(regular))
        return false;
    load(Regular);
    const QString beta = Beta.NotesFile();
    // Beta notes are optional: neither a missing address nor a failed download makes the result
    // false.
    if (beta.isEmpty())
        return true;
    if (Download && !QFileInfo::exists(beta))
        DownloadFile(Beta.URLReleaseNotes, beta, kMinInfoBytes, true);
    if (QFileInfo::exists(beta))
        load(Beta);
    return true;
}

bool TUpdateManager::CheckNow()
{
    ErrorText.clear();
    // Each step needs the one before it. The date is stored after all three succeed, so a failed
    // check stays due.
    if (DownloadUpdateInfo() && LoadInfo() && LoadNotes(true)) {
        LastCheckDate = std::trunc(LocalNow());
        SaveSettings();
        return true;
    }
    return false;
}

void TUpdateManager::Reload()
{
    LoadSettings();
    LoadInfo();
    LoadNotes(false);
}

// LastCheckDate is a whole day, so the count steps at local midnight: checked on day 45000, it is
// 1 from 45001.0 on. It turns negative when the clock was set back by more than a day.
int TUpdateManager::DaysSinceCheck() const
{
    return int(std::trunc(LocalNow() - LastCheckDate));
}

bool TUpdateManager::IsCheckDue() const
{
    if (!AutoCheck)
        return false;
    // 0 means never checked and must not be taken for a date.
    if (LastCheckDate == 0)
        return true;
    return DaysSinceCheck() >= AutoCheckInterval;
}

bool TUpdateManager::InstallUpdate(int Kind)
{
    // info points at Regular or Beta itself, and the download below serves messages. Nothing
    // handled meanwhile may reload the description, or the checks would use other values.
    const TUpdateInfo* info = Channel(Kind);
    DownloadedInstaller.clear();
    if (!info || !info->IsValid())
        return false;
    QString installer = info->InstallerFile();
    if (installer.isEmpty())
        return false;
    // An installer that already matches is shown again without a download.
    if (!info->InstallerPresent()) {
        // Set before the download starts, because the dialog's progress handler reads it for its
        // range.
        ExpectedSize = info->Size;
        const std::uint32_t start = GetTimeMs();
        // The installer comes from wherever the description says: no credentials go with it.
        std::unique_ptr<TMemoryStreamW> stream = HTTPGetStream(info->URLInstaller, true, {}, {}, onProgress_);
        if (!stream || stream->Size() < kMinInstallerBytes) {
            ErrorText = UpdateText(GetTimeMs() - start <= kQuickFailureMs ? 1 : 0);
            return false;
        }
        // Another file of that name stays as it is: the download takes a free name.
        installer = MakeUniqueFileName(installer);
        if (!writeNewFile(installer, stream->Memory(), stream->Size()))
            return false;
        // A cut, altered or foreign file is never offered to be run.
        if (!info->InstallerMatches(installer)) {
            QFile::remove(installer);
            LogLine(
                QStringLiteral("The downloaded installer %1 does not have the announced size and checksum: "
                               "it was deleted")
                    .arg(installer));
            ErrorText = UpdateText(1);
            return false;
        }
    }
    // From here the installer is in place. A false result now means that the folder was not shown;
    // the file and DownloadedInstaller stay.
    DownloadedInstaller = installer;
    return openFolder(QFileInfo(installer).absolutePath());
}

// The pointer leads into this manager, and the next LoadInfo rewrites what it points at. An
// unknown kind gives null, which IsNewer, CanInstall and VersionOf turn into false or 0.
const TUpdateInfo* TUpdateManager::Channel(int Kind) const
{
    if (Kind == TUpdateInfo::kRegular)
        return &Regular;
    if (Kind == TUpdateInfo::kBeta)
        return &Beta;
    return nullptr;
}

bool TUpdateManager::IsNewer(int Kind) const
{
    const TUpdateInfo* info = Channel(Kind);
    return info && info->IsNewer();
}

bool TUpdateManager::CanInstall(int Kind, bool NewerOnly) const
{
    const TUpdateInfo* info = Channel(Kind);
    return info && info->CanInstall(NewerOnly);
}

int TUpdateManager::VersionOf(int Kind) const
{
    const TUpdateInfo* info = Channel(Kind);
    return info ? info->Version : 0;
}
