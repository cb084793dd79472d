#pragma once

class TFileManager;
class TScanInfo;
class TScanResult;
class TTheaterFormServices;

// The theater window's handling of the scanner's result messages, one unit so that the window,
// the zv-scan tool and the tests merge scan results the same way. Window thread only.
//
// - kScanStarted: the manager's status is updated.
// - kScanResult with an album: when the manager accepts the result and the album has songs, it
//   joins the found albums of its request (its first result list); otherwise it is freed with
//   the result (the scan posts an album for every folder it walks, music or not). When the
//   library held no album below the request's folder, the album joins the library through the
//   window at once (the merge at the end then adds nothing again), so a new library fills while
//   it is scanned.
// - kScanResult finished: when accepted, the library albums that lay in the request's folder
//   are matched with the found ones (TAlbumList::MergeRescan): changed ones are refreshed, new
//   ones added and unmatched ones removed through the window; an aborted scan removes nothing,
//   as it did not see every folder. The request's lists then hold the albums added, updated,
//   unchanged and removed, and the manager's status is taken from them. Refused, the found
//   albums are freed. The request is freed.
//
// The result is freed in every case.
class TScanResultMerge {
public:
    TScanResultMerge(TFileManager& manager, TTheaterFormServices& window);

    void Handle(unsigned kind, TScanResult* result);

    // Finished results handled so far.
    int FinishedCount() const { return finished_; }

private:
    void finish(TScanInfo& request, bool aborted, bool accepted);
    static bool newTerritory(const TScanInfo& request);

    TFileManager& manager_;
    TTheaterFormServices& window_;
    int finished_ = 0;
};
