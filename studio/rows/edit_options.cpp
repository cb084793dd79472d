/*
 * Gives each edit mode its button caption and keeps a tag write policy from saying Never for both
 * versions.
 */
#include "studio/rows/edit_options.h"

QString EditModeCaption(TEditMode mode)
{
    switch (mode) {
    case TEditMode::EditTrack:
        return QStringLiteral("Edit Track");
    case TEditMode::EditAlbumSimilar:
        return QStringLiteral("Edit Album");
    case TEditMode::EditAll:
        return QStringLiteral("Edit All");
    }
    return {};
}

void ChooseTagWrite(TTagWritePolicy& policy, int version, TTagWriteChoice choice)
{
    TTagWriteChoice& chosen = version == 1 ? policy.V1 : policy.V2;
    TTagWriteChoice& other = version == 1 ? policy.V2 : policy.V1;
    chosen = choice;
    // With V1 at Never, choosing Never for version 2 also moves V1 to Smart.
    if (choice == TTagWriteChoice::Never && other == TTagWriteChoice::Never)
        other = TTagWriteChoice::Smart;
}
