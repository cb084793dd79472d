/*
 * Holds the built-in English texts of the window as global string lists and lets
 * gControlTextChanger replace them in place. Positions and lengths matter: a table is handed over
 * with its name and highest index, and SetFilterYearTexts addresses three filter entries by
 * number. At program start the lists are built from top to bottom, and then the year entries are
 * filled in. LoadTheaterTexts later passes the tables defined here, together with history, date
 * filter, rating and view texts defined elsewhere, to the changer. Without a changer the built-in
 * texts stay.
 */
#include "theater/window/base/texts.h"

#include "foundation/process/languages.h"
#include "library/filters/date_filters.h"
#include "library/model/album_texts.h"
#include "theater/views/nav_history_texts.h"
#include "theater/views/view_texts.h"

#include <QDate>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// Makes a list of count null strings for tables that have a fixed length but no built-in text.
// loadList works out the highest index from the length, so such a table still asks for all its
// texts. The count must not be negative.
QStringList empties(int count)
{
    return QStringList(count, QString());
}

// Builds 53 entries, where each "|" closes a group. The literal part fills 0 to 28, the "Top"
// entries 29 to 37, a "|" 38, the decades 39 to 48, the years 49 to 51 and the last "|" 52. Adding
// or removing an entry ahead of the years shifts them, and kFirstYearEntry has to move along.
QStringList filterNames()
{
    QStringList names = {QStringLiteral("All"),       QStringLiteral("|"),
                         QStringLiteral("Similar"),   QStringLiteral("|"),
                         QStringLiteral("Just In"),   QStringLiteral("2 Weeks"),
                         QStringLiteral("1 Month"),   QStringLiteral("2 Months"),
                         QStringLiteral("New"),       QStringLiteral("6 Months"),
                         QStringLiteral("12 Months"), QStringLiteral("2 Years"),
                         QStringLiteral("3 Years"),   QStringLiteral("4 Years"),
                         QStringLiteral("5 Years"),   QStringLiteral("|"),
                         QStringLiteral("Popular"),   QStringLiteral("|"),
                         QStringLiteral("Forgotten"), QStringLiteral("|"),
                         QStringLiteral("Unrated"),   QStringLiteral("Bad"),
                         QStringLiteral("Fair"),      QStringLiteral("Good"),
                         QStringLiteral("Great"),     QStringLiteral("Best"),
                         QStringLiteral("|"),         QStringLiteral("SongRatingFilter"),
                         QStringLiteral("|")};
    // The nine numbers are repeated in filterHints. Both loops need the same numbers in the same
    // order, or the hints from here on would describe other entries.
    for (int top : {10, 20, 30, 40, 50, 100, 200, 500, 1000})
        names << QStringLiteral("Top %1").arg(top);
    names << QStringLiteral("|");
    for (const char* decade :
         {"30's", "40's", "50's", "60's", "70's", "80's", "90's", "00's", "10's", "20's"})
        names << QLatin1String(decade);
    // The three empty strings reserve entries 49 to 51. They must exist before the years are set,
    // because assigning through an index does not lengthen a list.
    names << QString() << QString() << QString() << QStringLiteral("|");  // the years: SetFilterYearTexts
    return names;
}

// Runs parallel to filterNames, entry by entry, and also has 53 texts. Where the names have a "|",
// the hint at the same index tells how the group before it is sorted: 15 is the "|" after "5
// Years" and has "Sort by Date of Album added". A change to one list needs the same change in the
// other.
QStringList filterHints()
{
    QStringList hints = {QStringLiteral("Show All Albums"),
                         QStringLiteral("Sort by Artist"),
                         QStringLiteral("Show Similar Artists"),
                         QStringLiteral("Sort by Artist Similarity"),
                         QStringLiteral("Show Albums added in the last 7 days"),
                         QStringLiteral("Show Albums added in the last 2 Weeks"),
                         QStringLiteral("Show Albums added in the last 30 days"),
                         QStringLiteral("Show Albums added in the last 2 Months"),
                         QStringLiteral("Show Albums added in the last 3 Months"),
                         QStringLiteral("Show Albums added in the last 6 Months"),
                         QStringLiteral("Show Albums added in the last 12 Months"),
                         QStringLiteral("Show Albums added in the last 2 Years"),
                         QStringLiteral("Show Albums added in the last 3 Years"),
                         QStringLiteral("Show Albums added in the last 4 Years"),
                         QStringLiteral("Show Albums added in the last 5 Years"),
                         QStringLiteral("Sort by Date of Album added"),
                         QStringLiteral("Show listened to a lot"),
                         QStringLiteral("Sorty by popularity"),
                         QStringLiteral("Show albums not listened to for some time"),
                         QStringLiteral("Sort by date last listened to"),
                         QStringLiteral("Show Unrated Albums"),
                         QStringLiteral("Show 'Bad' (1 Star) Albums"),
                         QStringLiteral("Show 'Fair' (1 or 2 Star) Albums"),
                         QStringLiteral("Show 'Good' (3 or more Stars) Albums"),
                         QStringLiteral("Show 'Great' (4 or more) Stars Albums"),
                         QStringLiteral("Show 'Best' (5 Star) Albums"),
                         QStringLiteral("Sort by Album Rating"),
                         QStringLiteral("Change Song Rating filter"),
                         QStringLiteral("Sort Albums by average Song Ratings")};
    for (int top : {10, 20, 30, 40, 50, 100, 200, 500, 1000})
        hints << QStringLiteral("Show Top %1 Albums").arg(top);
    // Entry 38, the partner of the "|" that follows the "Top" names.
    hints << QStringLiteral("Sort by Chart-Position");
    // The wording differs from the names for the last three decades, "2000's" against "00's", but
    // the order is the same: entry 46 is that decade in both lists.
    for (const char* decade :
         {"30's", "40's", "50's", "60's", "70's", "80's", "90's", "2000's", "2010's", "2020's"})
        hints << QStringLiteral("Show Albums from the ") + QLatin1String(decade);
    hints << QString() << QString() << QString() << QStringLiteral("Sort by Publishing Year");
    return hints;
}

// The first entry of the filter row's three single years.
constexpr int kFirstYearEntry = 49;

}  // namespace

// Globals of one file are initialised in the order of their definition. Both filter lists
// therefore have to stay above gFilterYearsSet, whose initialiser writes the years into them.
QStringList aFilterNames = filterNames();
QStringList aFilterHints = filterHints();

// Has the same ten sort orders as mgSortHints, in the same order: entry 3 is "Popularity" here and
// "Sort by Popularity" there.
QStringList mgSortTitles
    = {QStringLiteral("Artist"),      QStringLiteral("Similarity"),       QStringLiteral("Added"),
       QStringLiteral("Popularity"),  QStringLiteral("Published"),        QStringLiteral("Folder"),
       QStringLiteral("Genre"),       QStringLiteral("Last Listened To"), QStringLiteral("Rating"),
       QStringLiteral("Song Ratings")};
QStringList mgSortHints
    = {QStringLiteral("Sort by Artist"),         QStringLiteral("Sort by Similarity"),
       QStringLiteral("Sort by Date added"),     QStringLiteral("Sort by Popularity"),
       QStringLiteral("Sort by Year published"), QStringLiteral("Sort by Folder"),
       QStringLiteral("Sort by Genre"),          QStringLiteral("Sort by date last listened to"),
       QStringLiteral("Sort by Album Rating"),   QStringLiteral("Sorty by average of Song ratings")};
QStringList mgAltSortTitles = {QStringLiteral("Artist"), QStringLiteral("Album")};
// Four hints for two titles: the first two name a sort order, the last two announce the change to
// one.
QStringList mgAltSortHints
    = {QStringLiteral("Sort by Album"), QStringLiteral("Sorty by Artist"),
       QStringLiteral("Change to 'Sort by Album'"), QStringLiteral("Change to 'Sort by Artist'")};
// Without built-in text, this table and the next hold null strings until texts are loaded. Their
// lengths still count: 5 and 4 entries give 4 and 3 as the highest index asked for.
QStringList gAAlbumArtSearchText = empties(5);
QStringList gAAlbumArtInfoText = empties(4);

QStringList gAToGoStrings = {QStringLiteral("Cancel"),
                             QStringLiteral("Start"),
                             QStringLiteral("Remove All Jobs"),
                             QStringLiteral("Remove Job"),
                             QStringLiteral("device is not ready"),
                             QStringLiteral("device is not ready, need "),
                             QStringLiteral("using"),
                             QStringLiteral("missing"),
                             QStringLiteral("of"),
                             QStringLiteral("free of"),
                             QStringLiteral("Test Copy"),
                             QStringLiteral("Options"),
                             QStringLiteral("Drives")};

QStringList mgClipboardText = {QStringLiteral("click to copy color"), QString()};
QStringList mgClipboardHint = empties(2);
// The %s is a printf-style marker, which QString::arg does not replace. A text loaded in place of
// this one has to keep the marker for whatever name is put in; the same goes for the %d in the
// tables below.
QStringList mgColorStrings = {
    QStringLiteral("Custom"),
    QStringLiteral("Do you want to reload the color scheme \"%s\" ?\r\n\r\nNote: You will loose all changes"),
    QStringLiteral("Color Manager")};
// Built in a lambda so that the list can be padded to its full length from its own size while it
// is initialised.
QStringList mgScrobblerStrings = [] {
    QStringList texts
        = {QStringLiteral("Submit-Timeout: %d seconds"),
           QStringLiteral("Songs submitted: %d"),
           QStringLiteral("Songs queued: %d"),
           QStringLiteral("Please specify your username first."),
           QStringLiteral("Please specify your password first."),
           QStringLiteral("last.fm"),
           QStringLiteral(
               "The password will only be verified by the last.fm server when the next song is submitted.\n\r"
               "Therefore, come back here after a while and check the submission status\n\r\n\r"
               "If your username or password is wrong, you will see 'BADAUTH' as server response"),
           QStringLiteral("connecting, please wait..."),
           QStringLiteral("Cancel"),
           QStringLiteral("Zorvane will try to contact the last.fm server.\r\nMake sure you are connected to "
                          "to the internet!"),
           QStringLiteral("last.fm connection test"),
           QStringLiteral("Unable to connect to server! Try again later"),
           QStringLiteral("OK"),
           QStringLiteral("Failed:"),
           QStringLiteral("Test Connection")};
    // The 15 texts above are followed by 18 - 15 = 3 null strings, which makes 17 the highest
    // index asked for. A text added to the list shortens the padding by itself, but with more than
    // 18 the count passed to empties would turn negative.
    return texts + empties(18 - int(texts.size()));
}();
QStringList mgThumbStrings = empties(7);
QStringList mgConnTestStrings
    = {QStringLiteral("Zorvane will now perform an internet connection test.\r\nMake sure you are connected "
                      "to to the internet!"),
       QStringLiteral("Internet Connection Test"), QStringLiteral("Success!"),
       QStringLiteral("Unable to connect!\r\nPlease check your internet and proxy settings and try again!")};
// The empty strings at 0, 3, 4 and 5 hold their places so that the other texts keep their numbers:
// "Stop" is entry 1 and "Deleting files" entry 9. Removing them would shift the texts behind them.
QStringList mgOtherMainStrings = {QString(),
                                  QStringLiteral("Stop"),
                                  QStringLiteral("Start"),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QStringLiteral("not available, rescan of older library folders needed"),
                                  QStringLiteral("The following files will be deleted:"),
                                  QStringLiteral("Do you want to continue ?"),
                                  QStringLiteral("Deleting files")};
QStringList mgScanActionStrings
    = {QStringLiteral("added"), QStringLiteral("updated"), QStringLiteral("removed")};
// Two null strings, there to give the table its length for loading.
QStringList mgHelpTexts = empties(2);

QStringList mgHotkeyStrings
    = {QStringLiteral("Function"), QStringLiteral("Hotkey 1"), QStringLiteral("Hotkey 2"),
       QStringLiteral("Custom"), QStringLiteral("No global hotkeys")};

// The table has 58 entries, with runs that can be counted through: "track n" is entry 8 + n, so
// "track 1" is 9 and "track 10" is 18, and "song rating n" is entry 27 + n, right behind "delete
// song rating" at 27. An entry inserted in the middle renumbers all those after it, so loaded
// texts would no longer line up.
QStringList mgTransHotkeyIds = {
    QStringLiteral("play"),
    QStringLiteral("pause"),
    QStringLiteral("play/pause"),
    QStringLiteral("next track"),
    QStringLiteral("previous track"),
    QStringLiteral("fast forward"),
    QStringLiteral("fast backward"),
    QStringLiteral("skip forward"),
    QStringLiteral("skip backward"),
    QStringLiteral("track 1"),
    QStringLiteral("track 2"),
    QStringLiteral("track 3"),
    QStringLiteral("track 4"),
    QStringLiteral("track 5"),
    QStringLiteral("track 6"),
    QStringLiteral("track 7"),
    QStringLiteral("track 8"),
    QStringLiteral("track 9"),
    QStringLiteral("track 10"),
    QStringLiteral("volume up"),
    QStringLiteral("volume down"),
    QStringLiteral("mute/unmute"),
    QStringLiteral("show theater"),
    QStringLiteral("hide theater"),
    QStringLiteral("show/hide theater"),
    QStringLiteral("launch mini-player"),
    QStringLiteral("track info"),
    QStringLiteral("delete song rating"),
    QStringLiteral("song rating 1"),
    QStringLiteral("song rating 2"),
    QStringLiteral("song rating 3"),
    QStringLiteral("song rating 4"),
    QStringLiteral("song rating 5"),
    QStringLiteral("show album"),
    QStringLiteral("show artist"),
    QStringLiteral("toggle album/artist"),
    QStringLiteral("toggle lyrics"),
    QStringLiteral("toggle artist-info"),
    QStringLiteral("next image"),
    QStringLiteral("previous image"),
    QStringLiteral("toggle image size"),
    QStringLiteral("toggle fullscreen"),
    QStringLiteral("toggle to tray"),
    QStringLiteral("artist playlist"),
    QStringLiteral("custom playlist"),
    QStringLiteral("toggle playlists"),
    QStringLiteral("shuffle on"),
    QStringLiteral("shuffle off"),
    QStringLiteral("toggle shuffle"),
    QStringLiteral("repeat on"),
    QStringLiteral("repeat off"),
    QStringLiteral("toggle repeat"),
    QStringLiteral("equalizer on"),
    QStringLiteral("equalizer off"),
    QStringLiteral("toggle equalizer"),
    QStringLiteral("autoamp on"),
    QStringLiteral("autoamp off"),
    QStringLiteral("toggle autoamp"),
};
QStringList mgMiniPlayStrings = {QStringLiteral("Mini-Player"),
                                 QStringLiteral("Zorvane is hidden in Tray, do you want to close it now ?")};
QStringList mgDiskCacheStrings = [] {
    QStringList texts = {QStringLiteral("Free Disk Space:"),
                         QStringLiteral("Show Info"),
                         QStringLiteral("Delete Files"),
                         QStringLiteral("Disk Cache"),
                         QStringLiteral("Thumbnails"),
                         QStringLiteral("HTTP-Cache"),
                         QStringLiteral("Additional Album Images"),
                         QStringLiteral("Progress"),
                         QStringLiteral("Number of files:"),
                         QStringLiteral("Total Size:"),
                         QStringLiteral("Cancel"),
                         QStringLiteral("Do you really want to delete all files?"),
                         QStringLiteral("%d Files Deleted")};
    // Pads the 13 texts with 17 - 13 = 4 null strings. As with the scrobbler texts, the list may
    // grow up to the full length, here 17, but not past it.
    return texts + empties(17 - int(texts.size()));
}();

// Writes the current year and the two before it into entries 49 to 51 of both filter lists. For
// 2026 the names become "24", "25" and "26", and the hints end in 2024, 2025 and 2026. Both lists
// need at least 52 entries, since indexing past the end of a QStringList is not allowed. A
// repeated call simply overwrites the same entries.
void SetFilterYearTexts(int currentYear)
{
    for (int i = 0; i < 3; ++i) {
        // Oldest first: i = 0 gives the year two years back and i = 2 the current one.
        const int year = currentYear - 2 + i;
        // The last two digits, padded with a zero to a width of 2: 2009 gives 9 and then "09".
        // Without the padding it would read "9".
        aFilterNames[kFirstYearEntry + i] = QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
        aFilterHints[kFirstYearEntry + i] = QStringLiteral("Show Albums from ") + QString::number(year);
    }
}

namespace {

// The years are those of the program's start.
const bool gFilterYearsSet = (SetFilterYearTexts(QDate::currentDate().year()), true);

// Does for a std::array what loadList does for a list. The changer works on a QStringList, so the
// texts are copied into one, exchanged there and copied back. N comes from the argument, so the
// highest index always fits the array.
template <std::size_t N>
void loadArray(const QString& name, std::array<QString, N>& texts)
{
    // Starts from the current texts and not from an empty list, so entries the changer leaves
    // alone come back unchanged.
    QStringList list(texts.begin(), texts.end());
    gControlTextChanger->GetTexts(name, list, int(N) - 1);
    // Stops at the shorter of the two lengths: extra texts are dropped, and if the list has come
    // back shorter, the remaining array entries keep what they had.
    for (std::size_t i = 0; i < N && i < std::size_t(list.size()); ++i)
        texts[i] = list[int(i)];
}

// Passes the global list itself, so replaced texts take effect in place without copying back. Like
// loadArray, it uses gControlTextChanger without a test and relies on LoadTheaterTexts having made
// one.
void loadList(const QString& name, QStringList& texts)
{
    // The last argument is the highest index, not the count: a table of 10 texts passes 9. It
    // follows the current length, so a table has to have its full length before it is loaded.
    gControlTextChanger->GetTexts(name, texts, int(texts.size()) - 1);
}

}  // namespace

// Has to be called once the program is running, not from the initialiser of another global.
// Several tables below are defined in other files, and the order in which globals of different
// files are initialised is not fixed.
void LoadTheaterTexts()
{
    // Without a changer there is nothing to look texts up in, and the helpers would call through a
    // null pointer. Returning here keeps the built-in texts.
    if (!gControlTextChanger)
        return;
    // The window's table order.
    loadList(QStringLiteral("aFilterNames"), aFilterNames);
    loadList(QStringLiteral("aFilterHints"), aFilterHints);
    // The string is the name the texts are looked up by, separate from the variable beside it. A
    // renamed variable has to keep its old string here, or its texts would no longer be found.
    loadList(QStringLiteral("mgSortTitles"), mgSortTitles);
    loadList(QStringLiteral("mgAltSortTitles"), mgAltSortTitles);
    loadList(QStringLiteral("mgAltSortHints"), mgAltSortHints);
    loadList(QStringLiteral("mgSortHints"), mgSortHints);
    loadList(QStringLiteral("mgHistoryNames"), mgHistoryNames);
    loadList(QStringLiteral("DATE_FILTER_NAMES"), DATE_FILTER_NAMES);
    // The next three tables are fixed-size arrays and so go through loadArray; loadList takes only
    // a QStringList.
    loadArray(QStringLiteral("gARatingsText"), gARatingsText);
    loadArray(QStringLiteral("gARStarsText"), gARStarsText);
    loadArray(QStringLiteral("gADateDiffText"), gADateDiffText);
    loadList(QStringLiteral("gMRTexts"), gMRTexts);
    loadList(QStringLiteral("gMRListNames"), gMRListNames);
    loadList(QStringLiteral("gMRHints"), gMRHints);
    // Pairs each lookup name with the address of its table, so that one loop loads them all in the
    // order written. The compiler cannot check that a name and a pointer belong together: a
    // mismatched pair would put the texts of one table into another. A new table has to be added
    // here or above, otherwise it keeps its built-in texts.
    for (const auto& [name, texts] : std::initializer_list<std::pair<const char*, QStringList*>> {
             {"gAAlbumArtSearchText", &gAAlbumArtSearchText},
             {"gAAlbumArtInfoText", &gAAlbumArtInfoText},
             {"gAToGoStrings", &gAToGoStrings},
             {"mgClipboardText", &mgClipboardText},
             {"mgClipboardHint", &mgClipboardHint},
             {"mgColorStrings", &mgColorStrings},
             {"mgScrobblerStrings", &mgScrobblerStrings},
             {"mgThumbStrings", &mgThumbStrings},
             {"mgConnTestStrings", &mgConnTestStrings},
             {"mgOtherMainStrings", &mgOtherMainStrings},
             {"mgScanActionStrings", &mgScanActionStrings},
             {"mgHelpTexts", &mgHelpTexts},
             {"mgHotkeyStrings", &mgHotkeyStrings},
             {"mgTransHotkeyIds", &mgTransHotkeyIds},
             {"mgMiniPlayStrings", &mgMiniPlayStrings},
             {"mgDiskCacheStrings", &mgDiskCacheStrings}})
        loadList(QLatin1String(name), *texts);
}
