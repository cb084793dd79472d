#pragma once

// Rating a song or an album from the theater: a click on its stars and the rating menu's
// "Delete Rating" both change the object and the ratings store (when the program has one), so
// the rating survives a rescan. Window thread only.

class TModelItem;
struct TPopupContext;

// The rating (-2 none, -1..3) on the song or album; false, nothing changed, for any other item
// or none.
bool RateItem(TModelItem* item, int rating);

// "Delete Rating": the song the rating menu was opened on, else its album, is left unrated.
// The item changed; null when the context holds neither.
TModelItem* DeleteRating(const TPopupContext& context);
