#pragma once

#include "platform/vcl/graphics.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"

#include <optional>

// How the file list draws one cell of a row, from the row's state word: the text colour says
// where a field's value came from (fixed by the user, the album lookup, another source), the
// background marks duplicate new names and, on the Edit Tags tab, the lookup match and the
// fingerprint state. Pure; any thread.

inline constexpr vcl::TColor kFixedColour = 0x800000;
inline constexpr vcl::TColor kLookupColour = 0xFF0000;
inline constexpr vcl::TColor kOtherSourceColour = 0xFF0000;
inline constexpr vcl::TColor kIdentifiedColour = 0xFF0000;
inline constexpr vcl::TColor kDuplicateBackground = 0xCCE6FF;
inline constexpr vcl::TColor kPendingBackground = 0xF0F0F0;
inline constexpr vcl::TColor kMatchedBackground = 0xD0FFD0;
inline constexpr vcl::TColor kIdentifiedBackground = 0xF0FFF0;
inline constexpr vcl::TColor kNotIdentifiedBackground = 0xF5F5FF;

struct TCellDrawContext {
    int Tab = kTabEditTags;
    bool FingerprintSource = false;  // the fingerprint source is on (as a whole)
    // The studio player's song while it plays or pauses, else null; not owned.
    const TMP3Tag* PlayingTag = nullptr;
};

struct TCellStyle {
    vcl::TColor Colour = vcl::clBlack;
    bool Bold = false;
    bool Italic = false;
    std::optional<vcl::TColor> Background;  // none: the list's own
    // The row's file is read-only: the window shows its read-only warning.
    bool ReadOnly = false;

    bool operator==(const TCellStyle&) const = default;
};

TCellStyle FileCellStyle(const TFileRow& row, int column, const TCellDrawContext& context);
