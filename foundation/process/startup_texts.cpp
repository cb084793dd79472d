/*
 * Holds the built-in English message texts, lets translations overwrite them and reports problems
 * with the installation. LoadGlobalStringArrays copies texts from gControlTextChanger into each
 * array that has a slot, so the control texts must be loaded before it runs. Arrays from other
 * layers have to be registered with RegisterGlobalStringArray first, or that pass skips them.
 * CheckInstallation takes its wording from the same arrays and therefore answers in whatever
 * language they hold at the time.
 */
#include "foundation/process/startup_texts.h"

#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "platform/com/com_runtime.h"

namespace {

// Each problem line ends with a line feed then a carriage return, in that order, as the
// message format's own lines do.
const QString kSeparator = QStringLiteral("\n\r");

// The ratings server's COM class (the class id its type library publishes).
const com::CLSID kRatingsServerClass = com::MakeGUID("{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}");

bool CanCreateRatingsServer()
{
    com::IUnknown* server = nullptr;
    const com::HRESULT hr = com::CoCreateInstance(kRatingsServerClass, nullptr, com::CLSCTX_INPROC_SERVER,
                                                  com::IID_IUnknown, reinterpret_cast<void**>(&server));
    // A negative HRESULT means failure. The instance serves only as a probe and is released at
    // once.
    if (hr < 0 || !server)
        return false;
    server->Release();
    return true;
}

}  // namespace

QStringList gErrMsgInstallCheck
    = {QStringLiteral("Invalid version information!"), QStringLiteral("Unable to load tag library!"),
       QStringLiteral("Unable to load Ratings library!"),
       QStringLiteral("Sorry, your Zorvane installation is corrupt!\n\r"
                      "The following problems were found:\n\r"
                      "\n\r"
                      "%s\n\r")};

QStringList gErrMsgFilesNotFound
    = {QStringLiteral("Album-Folder not found:\r\n\"%s\"+\r\n\r\nIt might have been deleted, renamed or gone "
                      "offline.\r\n\r\nDo you want to remove the album ?"),
       QStringLiteral("Folder not found"), QStringLiteral("Song file not found:\n%s"),
       QStringLiteral("File not found")};

QStringList gMsgLibraryManagement
    = {QStringLiteral("Music-Library-Management"),
       QStringLiteral(
           "You haven't added any music to Zorvane yet.\nDo you want to add your music folders now?")};

QStringList gMsgColorManager
    = {QStringLiteral("Color Manager"),
       QStringLiteral("Do you want to reload the color scheme \"%s\"?\n\nNote: You will loose all changes")};

QStringList gFilterTexts = {QStringLiteral("Shuffling: ")};

QStringList gaAlbumBrowserTexts = {QStringLiteral("never")};

QString CheckInstallation()
{
    QString problems;
    try {
        // Either value missing adds the same single line, and so does an exception while reading
        // them.
        if (ReadMachineSetting(QStringLiteral("Version"), QString()).isEmpty()
            || ReadMachineSetting(QStringLiteral("InstType"), QString()).isEmpty())
            problems += gErrMsgInstallCheck.value(0) + kSeparator;
    } catch (...) {
        problems += gErrMsgInstallCheck.value(0) + kSeparator;
    }
    bool created = false;
    try {
        created = CanCreateRatingsServer();
    } catch (...) {
        created = false;
    }
    // A failed creation and an exception both end here, so the line is added once at most.
    if (!created)
        problems += gErrMsgInstallCheck.value(2) + kSeparator;
    if (problems.isEmpty())
        return QString();
    QString message = gErrMsgInstallCheck.value(3);
    // If both checks fail, "%s" is replaced by the texts at index 0 and 2, each followed by
    // kSeparator.
    return message.replace(QStringLiteral("%s"), problems);
}

namespace {

// The translatable arrays in the order they are loaded; the online services' two are filled in
// when their layer registers them.
struct StringArraySlot {
    const char* key;
    // Not owned: a registered list must live as long as LoadGlobalStringArrays can run. Null means
    // not registered yet, and the slot is skipped.
    QStringList* texts;
};

StringArraySlot gStringArraySlots[] = {
    {"gErrMsgInstallCheck", &gErrMsgInstallCheck},
    {"gErrMsgFilesNotFound", &gErrMsgFilesNotFound},
    {"gMsgLibraryManagement", &gMsgLibraryManagement},
    {"gMsgColorManager", &gMsgColorManager},
    {"gLyricsStrings", nullptr},
    {"gLastFMStrings", nullptr},
    {"gFilterTexts", &gFilterTexts},
    {"gaAlbumBrowserTexts", &gaAlbumBrowserTexts},
};

}  // namespace

bool RegisterGlobalStringArray(const QString& key, QStringList* texts)
{
    for (StringArraySlot& slot : gStringArraySlots) {
        if (key == QLatin1String(slot.key)) {
            // Registering the same list again succeeds, while another list, or null, for a filled
            // slot is refused. The key must match in case here.
            if (slot.texts && slot.texts != texts)
                return false;  // a built-in array of this layer is not replaced
            slot.texts = texts;
            return texts != nullptr;
        }
    }
    return false;
}

void LoadGlobalStringArrays()
{
    for (const StringArraySlot& slot : gStringArraySlots) {
        // The array's present size limits the copy: four elements pass MaxIndex 3, so extra texts
        // in the file are ignored and the array never grows. An empty list passes -1 and receives
        // nothing, so a registered list needs its default elements beforehand.
        if (slot.texts)
            gControlTextChanger->GetTexts(QString::fromLatin1(slot.key), *slot.texts,
                                          int(slot.texts->size()) - 1);
    }
}
