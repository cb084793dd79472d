#pragma once

#include <atomic>
#include <memory>

class TAlbum;

// The result codes a job carries.
inline constexpr int kSearchNothing = 0;
inline constexpr int kSearchNotFound = 3;
inline constexpr int kSearchFound = 4;
inline constexpr int kSearchPresent = 5;

// What a search reads and writes of the album's cover picture record. The record is the
// manager's and outlives the search; the search threads write SearchResult and SearchState
// while the window thread reads them, hence atomics.
struct AutoArtSearchJob {
    // A copy of the album made when the job was queued (with copies of its songs), so the
    // search never touches the window thread's album.
    std::unique_ptr<TAlbum> SearchAlbum;
    // End early when the album's store folder already holds a picture.
    bool SkipIfStored = false;
    // 0 nothing to report, 3 nothing found, 4 a picture found and saved, 5 a picture present.
    std::atomic<int> SearchResult {kSearchNothing};
    // 1 queued, 2 searching, then the last result code.
    std::atomic<int> SearchState {0};
};
