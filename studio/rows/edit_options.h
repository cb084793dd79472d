#pragma once

#include "studio/rows/studio_rows.h"

#include <QString>

// The two small option rules of the tag pane: the "Edit Album" button's mode menu and the
// radio groups that say when a save adds an ID3v1 or an ID3v2 tag.

// The caption the mode button shows for a mode ("Edit Album/Similar" shows as "Edit Album").
QString EditModeCaption(TEditMode mode);

enum class TTagWriteChoice { Never, Smart, Always };

struct TTagWritePolicy {
    TTagWriteChoice V1 = TTagWriteChoice::Smart;
    TTagWriteChoice V2 = TTagWriteChoice::Smart;
};

// Chooses for one tag version (1 or 2). A file must get at least one tag: "Never" for one
// version while the other is "Never" moves the other to "Smart".
void ChooseTagWrite(TTagWritePolicy& policy, int version, TTagWriteChoice choice);
