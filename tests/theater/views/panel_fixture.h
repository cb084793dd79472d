#pragma once

// The song-list panels' test bed: the model, the views' environment and recording window, the
// panels' folders (playlists, queues, quick playlists, data) in a private folder, and a small
// library of albums whose songs are empty files there, each album in an artist group.

#include "library/model/compilation.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/compilation_renderer.h"

#include <QString>

#include <memory>
#include <vector>

class TkxIniFile;

namespace zv::test {

class PanelTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Albums "Album <n>" of the artist with Songs songs each; they join the library and the
    // artist's group (made on first use).
    std::vector<TAlbum*> MakeAlbums(const QString& artist, int count, int songs = 2);
    // A new panel of that kind over the folders.
    std::unique_ptr<TCompilationRenderer> MakePanel(int kind);
    // A settings store of its own for each call within the test.
    std::unique_ptr<TkxIniFile> MakeSettings();
    // A playlist file of the songs' paths.
    void WritePlaylist(const QString& path, const std::vector<TSong*>& songs) const;
    QString Path(const QString& folder, const char* name) const;

    ViewEnvironment env;
    RecordingViewHost window;
    QString root;
    std::vector<std::unique_ptr<TCompilation>> groups;

private:
    QString saved_[4];
};

// The test bed with one panel under test, which goes before the library and the folders.
class ShownPanelTest : public PanelTest {
protected:
    void TearDown() override;

    // Makes `panel` the playlist panel showing a new playlist "Mix" of every song of Albums new
    // albums of "Ann" with Songs songs each, added album by album as the window adds them.
    std::vector<TAlbum*> ShowPlaylist(int albums, int songs);

    std::unique_ptr<TCompilationRenderer> panel;
};

}  // namespace zv::test
