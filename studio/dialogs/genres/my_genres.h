#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The user's own genres ("My Genres.txt" in the data folder, one genre a line) and the list the
// genre editor works on: sorted, each genre once (ignoring case), each with its index in the
// standard genre table or 255. Main thread.

struct TMyGenre {
    QString Name;
    int Index = 255;  // the standard table's index, 255 for a genre of the user's own
};

class TMyGenreList {
public:
    explicit TMyGenreList(const QStringList& genres = {});

    // Adds a genre not listed yet (ignoring case) at its sorted place and selects it; an empty
    // text or a listed genre does nothing. True when added.
    bool Add(const QString& genre);
    // With a text and a selected entry: removes the entry, then adds the text.
    void Replace(const QString& genre);
    // Removes the selected entry and selects the one now at its place, or the last one.
    void Delete();

    const std::vector<TMyGenre>& Genres() const { return genres_; }
    QStringList Names() const;
    int Selected() const { return selected_; }  // -1 for none
    void Select(int index);

private:
    std::vector<TMyGenre> genres_;
    int selected_ = -1;
};

// The standard genres as the editor offers them: names sorted alphabetically, each with its
// table index.
std::vector<TMyGenre> StandardGenresSorted();

// "My Genres.txt" in the data folder.
QString MyGenresFileName();
// The lines of the file (UTF-8, read errors give what was read); none when it does not exist.
QStringList LoadMyGenres(const QString& path);
// Writes one genre a line, UTF-8 with CR LF, through a copy that replaces the file whole.
bool SaveMyGenres(const QString& path, const QStringList& genres);
