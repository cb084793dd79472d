/*
 * Fills the program's global state at the start and releases it at the end. InitEnvironment finds
 * the program folder, derives the other paths, opens the settings, picks the program's role from
 * its arguments and asks whether that role is already running. Only a start that goes on creates
 * folders and loads the language. The order matters, since later steps read globals that earlier
 * ones fill. FreeGlobals runs the registered releases before it drops the settings and closes the
 * log.
 */
#include "foundation/process/environment.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/process/runtime_libraries.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "platform/registry/registry_store.h"
#include "platform/win/registered_messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <utility>
#include <vector>

// Empty until InitEnvironment fills them; it sets gServiceDir only for a theater start that goes
// on.
QString gExeFileName, gAppDir, gMainExePath, gTheaterExePath, gQueriesDir, gKeysDir, gKeyShortcutsDir;
QString gHelpDir, gLanguagesIniFile, gPluginsDir, gMilkDropDir, gGraphicsDir, gLyricsFilterFile;
QString gSkinsDir, gSystemDir, gTrayHelpFile, gStudioHelpFile, gTheaterHelpFile;
QString gMyFolder, gMyShortcutsDir, gPlaylistsDir, gLinkedPlaylistsDir, gQueuesDir, gQuickPlaylistsDir;
QString gQueueDir, gSelectionsDir, gUpdatesDir, gFolderImageFile, gRatingsFile, gServiceDir;
QString gDataDir, gTempDir, gBrainzDir, gCacheDir, gHttpCacheDir, gMusicDnsCacheFile, gLastFmDir;
QString gThumbsDir, gImagesDir, gAppDataDir, gTrackInfoFile, gFeedbackFileName;

// After InitEnvironment exactly one of these four is true.
bool gIsTheater = false;
bool gIsMiniPlayer = false;
bool gIsStudio = false;
bool gIsTray = false;
QString gWindowTitle;

// All 0 until RegisterProgramMessages has run, so no message may be sent or compared by these
// numbers before that.
win::UINT gWmPing = 0, gWmPong = 0, gWmStarted = 0, gWmShutdown = 0, gWmClientAdd = 0, gWmClientAddAck = 0,
          gWmClientRemove = 0, gWmClientRemoveAck = 0, gWmTerminate = 0, gWmQuit = 0, gWmShowStudio = 0,
          gWmShowTheater = 0, gWmShowMiniPlayer = 0, gWmMessage = 0;

std::unique_ptr<TkxIniFile> gSettings;

namespace {

std::vector<std::function<void()>> gGlobalReleases;

// Needs gAppDir. The order inside counts too: gMyFolder and gDataDir come before the paths built
// on them, and gMyFolder also before gAppDataDir, which falls back to it.
void computeFolders()
{
    // The call writes the folder into the variable that the first branch then extends; the
    // condition is evaluated before either branch, so JoinPath sees the new value. On failure the
    // user's folder lies inside the program folder.
    gMyFolder = GetSpecialFolder(CSIDL_PERSONAL, gMyFolder) ? JoinPath(gMyFolder, QStringLiteral("Zorvane"))
                                                            : gAppDir + QStringLiteral("/My Folder");
    gMyShortcutsDir = gMyFolder + QStringLiteral("/Shortcuts");
    gPlaylistsDir = gMyFolder + QStringLiteral("/Playlists");
    gLinkedPlaylistsDir = gPlaylistsDir + QStringLiteral("/Linked");
    gQueuesDir = gPlaylistsDir + QStringLiteral("/Queues");
    gQuickPlaylistsDir = gPlaylistsDir + QStringLiteral("/Quick");
    gQueueDir = gPlaylistsDir + QStringLiteral("/Queue");
    gSelectionsDir = gMyFolder + QStringLiteral("/Selections");
    gUpdatesDir = gMyFolder + QStringLiteral("/Updates");
    gHelpDir = gAppDir + QStringLiteral("/Help");
    gLanguagesIniFile = JoinPath(gHelpDir, QStringLiteral("Languages.ini"));
    gPluginsDir = gAppDir + QStringLiteral("/Plugins");
    gMilkDropDir = gPluginsDir + QStringLiteral("/MilkDrop");
    gGraphicsDir = gAppDir + QStringLiteral("/Graphics");
    gDataDir = GetSpecialFolder(CSIDL_COMMON_APPDATA, gDataDir)
        ? JoinPath(gDataDir, QStringLiteral("Zorvane"))
        : gAppDir + QStringLiteral("/Data");
    gTempDir = gDataDir + QStringLiteral("/temp");
    gBrainzDir = JoinPath(gDataDir, QStringLiteral("Brainz"));
    gFolderImageFile = gMyFolder + QStringLiteral("/folder.png");
    // The fallback gets no "Zorvane" appended, because gMyFolder is already the program's own
    // folder.
    gAppDataDir = GetSpecialFolder(CSIDL_APPDATA, gAppDataDir)
        ? JoinPath(gAppDataDir, QStringLiteral("Zorvane"))
        : gMyFolder;
    gTrackInfoFile = JoinPath(gAppDataDir, QStringLiteral("track_info.txt"));
    gLyricsFilterFile = gAppDir + QStringLiteral("/LyricsFilter.txt");
    gCacheDir = gDataDir + QStringLiteral("/Cache");
    gHttpCacheDir = gCacheDir + QStringLiteral("/HTTP");
    gMusicDnsCacheFile = JoinPath(gCacheDir, QStringLiteral("MusicDNS.mpc"));
    gLastFmDir = gDataDir + QStringLiteral("/LastFM");
    gThumbsDir = gDataDir + QStringLiteral("/Thumbs");
    gImagesDir = gDataDir + QStringLiteral("/Images");
    gSkinsDir = JoinPath(gAppDir, QStringLiteral("Skins"));
    gFeedbackFileName = QStringLiteral("Feedback.txt");
    // The libraries folder stands where Windows' system folder stood.
    gSystemDir = QStringLiteral("/usr/lib");
    gTrayHelpFile = gHelpDir + QStringLiteral("/TRAY.htm");
    gStudioHelpFile = gHelpDir + QStringLiteral("/Studio.htm");
    gTheaterHelpFile = gHelpDir + QStringLiteral("/Theater.htm");
}

}  // namespace

// Programs that register the same name get the same number, which is how they understand each
// other's messages. A name changed in one program alone would cut it off from the others.
void RegisterProgramMessages()
{
    const std::pair<const char*, win::UINT*> messages[] = {
        {"Zorvane-Ping", &gWmPing},
        {"Zorvane-Pong", &gWmPong},
        {"Zorvane-Started", &gWmStarted},
        {"Zorvane-Shutdown", &gWmShutdown},
        {"Zorvane-ClientAdd", &gWmClientAdd},
        {"Zorvane-ClientAddAck", &gWmClientAddAck},
        {"Zorvane-ClientRemove", &gWmClientRemove},
        {"Zorvane-ClientRemoveAck", &gWmClientRemoveAck},
        {"TerminateZorvane", &gWmTerminate},
        {"QuitZorvane", &gWmQuit},
        {"Zorvane-ShowStudio", &gWmShowStudio},
        {"Zorvane-ShowTheater", &gWmShowTheater},
        {"Zorvane-ShowMiniPlayer", &gWmShowMiniPlayer},
        {"Zorvane-Message", &gWmMessage},
    };
    QStringList names;
    for (const auto& message : messages)
        names.append(QString::fromLatin1(message.first));
    // One look at the shared table for the whole set.
    const std::vector<win::UINT> numbers = win::RegisterWindowMessages(names);
    // Numbers and names are matched by position, so names must be filled in the table's order.
    for (std::size_t i = 0; i < std::size(messages); ++i)
        *messages[i].second = numbers[i];
}

namespace {

void openTheaterLog()
{
    gServiceDir = gMyFolder + QStringLiteral("/Service");
    // The log opens before createFolders runs, and opening a file does not create its folder, so
    // this one is made here.
    ForceDirectoriesW(gServiceDir);
    if (OpenLog(JoinPath(gServiceDir, QStringLiteral("Logfile.txt"))))
        WriteLogHeader(GetVersionString(true), gAppDir);
    // A settings store found damaged (at the settings' first open, before the log) is told here.
    registry::RegistryStore::SetDamageReporter([](const QString& note) { LogWarning(note); });
}

void createFolders(bool trayProgram)
{
    ForceDirectoriesW(gUpdatesDir);
    ForceDirectoriesW(gUpdatesDir + QStringLiteral("/Beta"));
    ForceDirectoriesW(gUpdatesDir + QStringLiteral("/Regular"));
    if (trayProgram)
        return;
    // Only the user's folders: the program folder's queries and key schemes are delivered with
    // it, and an installed program folder is not writable.
    for (const QString& folder :
         {gDataDir, gCacheDir, gHttpCacheDir, gThumbsDir, gMyFolder, gMyShortcutsDir, gPlaylistsDir,
          gLinkedPlaylistsDir, gQueuesDir, gQuickPlaylistsDir, gSelectionsDir, gBrainzDir, gImagesDir,
          gMyFolder + QStringLiteral("/Colors"), gTempDir, gLastFmDir, gAppDataDir})
        ForceDirectoriesW(folder);
}

void loadLanguage(bool trayProgram)
{
    gLanguageManager->LoadLanguages(gLanguagesIniFile, trayProgram);
    if (!gLanguageManager->IsDefaultLanguage())
        LoadGlobalStringArrays();
}

// Appends the lines as they stand, empty ones included, so a second call without FreeGlobals
// between would list them twice. A missing or unreadable file leaves the list as it was.
void loadFileFilter()
{
    QFile file(gAppDir + QStringLiteral("/FileFilter.txt"));
    if (!FileExistsW(file.fileName()) || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd())
        gFileFilterList << in.readLine();
}

}  // namespace

// Returns false when a program of the same role already runs. The paths, settings, role flags and
// message numbers are set even then, but no log is opened, no folders are created and no language
// is loaded.
bool InitEnvironment(bool trayProgram, const QStringList& arguments)
{
    // Argument 0 is only what the starter typed (a bare name found on PATH, a path relative to
    // some other folder, a link); the program folder must be where the program file really is,
    // since the libraries, the help and the hand-over starts are found there.
    if (QCoreApplication::instance())
        gExeFileName = QCoreApplication::applicationFilePath();
    // Reached without an application object or when it gives no path; a relative argument is
    // resolved against the current folder.
    if (gExeFileName.isEmpty())
        gExeFileName = QFileInfo(arguments.value(0)).absoluteFilePath();
    gAppDir = GetParentFolder(gExeFileName, 1, false);
    gMainExePath = gAppDir + QStringLiteral("/Zorvane");
    gTheaterExePath = gAppDir + QStringLiteral("/ZorvaneTheater");
    gQueriesDir = gAppDir + QStringLiteral("/Queries");
    gKeysDir = gAppDir + QStringLiteral("/Keys");
    gKeyShortcutsDir = gKeysDir + QStringLiteral("/Shortcuts");
    computeFolders();

    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);

    // Without a first argument this is empty, which makes the start a studio, or a tray when
    // trayProgram is set. "/theater" in any letter case makes it a theater, even with trayProgram
    // set.
    const QString first = arguments.value(1);
    gIsTheater = first.compare(QStringLiteral("/Theater"), Qt::CaseInsensitive) == 0;
    gIsMiniPlayer = first.compare(QStringLiteral("/MiniPlayer"), Qt::CaseInsensitive) == 0;
    gIsStudio = !gIsTheater && !gIsMiniPlayer && !trayProgram;
    gIsTray = !gIsTheater && !gIsMiniPlayer && !gIsStudio;

    RegisterProgramMessages();
    gRatingsFile = gMyFolder + QStringLiteral("/Ratings.xml");

    bool result = true;
    if (gIsTheater) {
        gWindowTitle = QStringLiteral("Zorvane - Theater");
        result = !IsTheaterRunning();
    } else if (gIsStudio) {
        gWindowTitle = QStringLiteral("Zorvane - Studio");
        result = !IsStudioRunning();
    } else if (gIsTray) {
        gWindowTitle = QStringLiteral("Zorvane - Tray");
        result = !IsTrayRunning();
    } else {
        gWindowTitle = QStringLiteral("Zorvane - Mini");
        result = !IsMiniPlayerRunning();
    }
    // A start that goes on starts the tray program itself, once its window has drawn.
    if (!result) {
        // A start that ends here still makes sure that the tray program runs; the tray itself is
        // left out, since it has just found another tray running.
        if (!trayProgram)
            StartTrayProgram();
        return false;
    }

    // Opened after the check for a running theater, so a second start does not write its header
    // into the running one's log.
    if (gIsTheater)
        openTheaterLog();
    createFolders(trayProgram);
    loadLanguage(trayProgram);
    // The tray program stops here and leaves the recorded installation folder as it is.
    if (trayProgram)
        return result;

    gSettings->WriteSectionString(QStringLiteral("Installation"), QStringLiteral("Directory"), gAppDir);
    if (gIsTheater)
        loadFileFilter();
    return result;
}

void StartTrayProgram()
{
    // The tray program is not built everywhere: a start that cannot succeed is not tried.
    const QString tray = gAppDir + QStringLiteral("/ZorvaneTray");
    // Started detached, so the tray outlives this program. The executable test also fails for a
    // missing file.
    if (QFileInfo(tray).isExecutable() && !IsTrayRunning())
        QProcess::startDetached(tray, {}, gAppDir);
}

// Releases run in reverse order of registration, so something registered later may still use what
// was registered earlier. The list has no lock.
void AddGlobalRelease(std::function<void()> release)
{
    gGlobalReleases.push_back(std::move(release));
}

void FreeGlobals()
{
    gFileFilterList.clear();
    std::vector<std::function<void()>> releases;
    // Swapped out first, so that a release that registers another does not change the list being
    // walked, and a second FreeGlobals does not run the same releases again.
    releases.swap(gGlobalReleases);
    for (auto it = releases.rbegin(); it != releases.rend(); ++it)
        (*it)();
    // The settings go after the releases, which may still use them, and the log closes last so
    // that everything before can still write to it.
    gSettings.reset();
    CloseLog();
}
