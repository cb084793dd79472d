#pragma once

class TModelItem;

// The album thumbnail files of the thumbnail folder: small JPEG covers named by the album key,
// which let covers appear without decoding the album's full pictures. Window thread.

// Deletes the thumbnail file of the item's album; true when a file was deleted.
bool DeleteThumbnailFile(TModelItem* item);
