#pragma once

// One display state of a song-list panel: which compilation it shows (a playlist, a queue, an
// artist group), which of its albums has the focus, and the rating filter and album selection
// that apply to it. A panel keeps two: its own list and the second list that opens over it.
// Window thread only.

#include "library/model/compilation.h"

#include <memory>

class TFilterRating;
class TFilterSelectedAlbums;
class TModelItem;
class TTheaterViewServices;

class TCompRenderInfoSet {
public:
    // Kind is the panel's deck; Services (may be null) answers which album is on a deck. The
    // listener is registered on every compilation shown later, not on the own one.
    TCompRenderInfoSet(int kind, TCompilation::TChangeListener onCompilationChange,
                       TTheaterViewServices* services);
    // Empties the own compilation's lists without freeing their albums or songs.
    ~TCompRenderInfoSet();
    TCompRenderInfoSet(const TCompRenderInfoSet&) = delete;
    TCompRenderInfoSet& operator=(const TCompRenderInfoSet&) = delete;

    // Nothing at all when C is already shown (the flag stays). Otherwise the old compilation
    // loses the listener and the rating filter leaves its song iterator's chain; C is shown with
    // the flag and gets the listener.
    void SetCompilation(TCompilation* c, bool isLibraryGroup);
    // SetCompilation with a listener of its own for this showing (null: none); the state's
    // listener is then that one until the next call.
    void SetCompilation(TCompilation* c, bool isLibraryGroup, TCompilation::TChangeListener listener);
    // Takes over Other's compilation, focus, rating filter values and album selection.
    void Assign(const TCompRenderInfoSet& other);
    // The focused album's index in the shown compilation; -1 when none.
    int GetFocusIndex() const;
    // A focused album that left the compilation gives way to its last album (none when empty).
    void ValidateFocus();
    // The compilation without focus; on kind 1 the album on deck 1; else the focused album
    // while the compilation has albums.
    TModelItem* GetFocusedItem() const;
    // Removes A from the shown compilation; a focused A hands the focus to the album now at its
    // place (clamped), none when the compilation became empty. A's former index, or -1.
    int RemoveAlbum(TAlbum* a);

    TCompilation* Compilation = nullptr;  // not owned (the own one excepted)
    TAlbum* FocusedAlbum = nullptr;  // not owned
    std::unique_ptr<TFilterRating> RatingFilter;
    std::unique_ptr<TFilterSelectedAlbums> SelectedAlbums;
    int Kind;
    TCompilation::TChangeListener OnCompilationChange;
    bool IsLibraryGroup = false;
    std::unique_ptr<TCompilation> OwnCompilation;

private:
    TTheaterViewServices* services_;
};
