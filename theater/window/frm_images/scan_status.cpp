// The window's scan status line.

#include "theater/window/upkeep/scan_status.h"
#include "drawing/elems.h"
#include "drawing/text_output.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/program_globals.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "theater/views/list_metrics.h"
#include "theater/window/filters/bars.h"
#include "theater/window/frm_images/frm_images.h"

// Paints one line of text into a strip just above the bars of Offscreen and registers the text as
// a click element. Nothing reaches the screen from here: paintViews calls it in a complete
// repaint, whose final copy or slide shows the result.
void TFrmImages::DrawScanStatus()
{
    if (miniPlayer_ || !parts_.scanStatus_ || !fileManager_)
        return;
    // The line ends 40 pixels before the navigation strip (the whole width without the bars).
    const int right = parts_.bars_ ? parts_.bars_->NavigationLeft() - 40 : ClientWidth() - kTheaterMargin;
    // With BarsTop 700, BarHeight 30 and a margin of 10, the strip runs from 660 to 690.
    const vcl::TRect strip = vcl::Rect(kTheaterMargin, layout_.BarsTop - layout_.BarHeight - kTheaterMargin,
                                       right, layout_.BarsTop - kTheaterMargin);
    if (strip.IsEmpty())
        return;
    vcl::TCanvas& canvas = Offscreen.Canvas();
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors_.clrMain.Color;
    canvas.FillRect(strip);
    const TScanInfoShort& status = fileManager_->Status();
    const bool scanning = IsScanning();
    canvas.Font = Font;
    canvas.Font.Color = settings_.Colors[clrStatusMessages].Text;
    // Cut to the strip's width before it is measured, so the click area below fits the text as
    // drawn.
    const QString line
        = ElideText(parts_.scanStatus_->StatusLine(
                        scanning, status.Folder, status.CurrentFileName,
                        gHelpInfos ? gHelpInfos->GetHelpText(TScanStatus::kIdleHelpId) : QString()),
                    canvas, strip.Width(), true, false);
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.TextOut(kTheaterMargin, strip.Top + 2, line);
    // Offscreen's canvas is shared, so the brush goes back to solid for the painters that follow.
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    if (!gElemManager || line.isEmpty())
        return;
    const int width = canvas.TextWidth(line);
    // A click opens the library manager at the folder being scanned.
    gElemManager->AddClickElem(
        vcl::Rect(kTheaterMargin - 2, strip.Top + 1, kTheaterMargin + width + 1, strip.Top + 2 + gLineHeight),
        nullptr, HelpHint(TScanStatus::kHintHelpId), TScanStatus::kOpenLibraryManagerCommand,
        TElemEvent::From([this](TElem*, int, int) {
            // The folder is asked for at the click, not at the paint: the scan may have moved on
            // or ended since, and then an empty name is passed.
            EditStartDirs(fileManager_ && IsScanning() ? fileManager_->Status().Folder : QString());
        }),
        0, TScanStatus::kOpenLibraryManagerCommand);
}
