/*
 * Closes a window from its exit items and, when the mini player goes, offers to end a theater
 * still hidden. The click records how the window was closed, and the later question reads that
 * record, so it must be set before the form closes.
 */
#include "theater/window/menus/exit_menu.h"

#include "foundation/process/instance_lookup.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"
#include "theater/window/base/common.h"
#include "theater/window/base/texts.h"

#include <QScopedValueRollback>

namespace {

// One flag for the process: whichever window an exit item closes, the program ends with it.
bool gExitBusy = false;

}  // namespace

void mnExitTheaterClick(TExitItem sender, TWindowCommon& common, vcl::TForm& form)
{
    if (gExitBusy)
        return;
    common.SetExitByMenu(sender == TExitItem::ExitAll);
    if (sender == TExitItem::ExitAll)
        CloseTheater();
    // Restored when Close returns, so if the form stays open the exit items work again.
    const QScopedValueRollback busy(gExitBusy, true);
    form.Close();
}

void AskToCloseHiddenTheater(const TWindowCommon& common, bool exitTheaterOnClose)
{
    if (exitTheaterOnClose || !common.ExitByMenu() || common.TheaterCloseSent())
        return;
    if (!IsTheaterRunning() || IsTheaterVisible())
        return;
    if (vcl::Prompt().MessageBox(mgMiniPlayStrings.value(1), mgMiniPlayStrings.value(0),
                                 vcl::MB_YESNO | vcl::MB_ICONQUESTION)
        == vcl::IDYES)
        CloseTheater();
}
