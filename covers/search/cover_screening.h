#pragma once

#include "covers/search/cover_search_list.h"

#include <QString>
#include <QStringList>

#include <functional>

class TAlbum;
class TStreamBitmapPair;

// What the cover search does between gathering candidates and choosing the album's front
// picture: fetch what the web services named, throw out what cannot be the cover (blocked
// hosts, failed fetches, copies, pictures the user deleted before, small or oblong pictures,
// pictures unlike the others) and rank the rest. Each step works on one search's list on its
// search thread and ends at its next candidate once the program starts closing. A freed
// candidate takes its bytes and pictures with it. `vaultFiles` are the album's vault files
// with its deleted ones (null: none).

// Phase 1 fetches the query pages (query items whose page stays empty are freed); phase 2
// fills the bytes of web pictures, from the vault when it holds them (the user's deleted
// ones are freed instead), else downloaded in parallel; a download under 3,072 bytes frees its
// candidate. Web pictures are named "front" with their address's picture extension in the
// album's store folder; Amazon pictures lose uniform borders.
void FetchCandidates(TCandidateList& list, int phase, const QStringList* vaultFiles, const TAlbum* album);

// Frees candidates from blocked image hosts and from loopback or private addresses, sizes the
// rest (web pictures by the Content-Length their servers report, files by their size on disk),
// frees those of size 0 and all but one of each size (files and the stores' own pictures win
// over the image search), and then repeated sources.
void ScreenCandidateUrls(TCandidateList& list);

// Frees the candidates whose bytes lie in the album's deleted folder, and every later copy of
// bytes seen before.
void RemoveDeletedAndDuplicates(TCandidateList& list, const QStringList* vaultFiles);

// Frees candidates that do not decode, are smaller than 150 pixels either way, or whose sides
// differ by more than 15 %.
void RemoveSmallPictures(TCandidateList& list);

// The similarity of two candidates' comparison thumbnails (quick: the resized pictures only).
using TCandidateSimilarity = std::function<double(TStreamBitmapPair& a, TStreamBitmapPair& b, bool quick)>;

// Moves the pictures that look unlike the album's picture to `rejected` and scores the rest
// against the reference (1.0 for the reference itself). Without a reference, the picture most
// like the others is the reference when the others agree; when they do not, the first picture
// of a trusted source. Candidates without a thumbnail are freed. Answers the number left.
int RemoveOutlierPictures(const TAlbum* album, TCandidateList& list, TCandidateList& rejected,
                          TStreamBitmapPair* reference);
// The same with the similarity given (tests).
int RemoveOutlierPictures(TCandidateList& list, TCandidateList& rejected, TStreamBitmapPair* reference,
                          const TCandidateSimilarity& similarity);

// Negative when a ranks before b: the larger picture first; among pictures of nearly the same
// area, the clearly larger file (GIF bytes count a quarter, PNG bytes two thirds).
int CompareCandidates(TStreamBitmapPair& a, TStreamBitmapPair& b);
// Sorts the list best first (equal candidates keep their order).
void SortCandidates(TCandidateList& list);

double MaxMinRatio(double a, double b);
double MinMaxRatio(double a, double b);

// Internal hosts (inet::IsInternalHost: loopback, private, link-local and unspecified, by name
// or numeric address in any form) are never fetched as pictures, nor are the blocked image hosts.
bool IsRefusedPictureAddress(const QString& address);
