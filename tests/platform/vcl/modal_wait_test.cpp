/*
 * Measures how much processor time a modal form uses while nothing happens to it. Each pass arms a
 * one-second timer that ends the form in one of two ways, then blocks in ShowModal and compares
 * processor time with elapsed time.
 */
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <ctime>
#include <functional>

namespace modal_wait_test {

using namespace vcl;

// Counts the time of all threads of the process and stands still while they sleep. The seconds are
// widened to 64 bits before they are multiplied.
qint64 processCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Ending {
    const char* name;
    std::function<void(TForm&)> end;
    int result;
};

}  // namespace modal_wait_test

using namespace modal_wait_test;

// A modal form that waits about a second for the user takes almost no processor time: the
// wait sleeps until an event comes instead of polling.
TEST(ModalWait, AFormWaitingForTheUserSleeps)
{
    InstallPrompt(nullptr);
    const Ending endings[] = {
        {"a result", [](TForm& form) { form.SetModalResult(mrOk); }, mrOk},
        {"closed", [](TForm& form) { form.Close(); }, mrCancel},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        TForm form(nullptr);
        form.SetClientSize(200, 100);
        // Armed before ShowModal, which returns only once the form has ended; the timer fires
        // inside that wait.
        QTimer::singleShot(1000, form.Widget(), [&] { ending.end(form); });
        QElapsedTimer wall;
        wall.start();
        const qint64 cpuBefore = processCpuNanoseconds();
        const int result = Prompt().ShowModal(form);
        const qint64 cpu = processCpuNanoseconds() - cpuBefore;
        const qint64 wallNs = wall.nsecsElapsed();

        EXPECT_EQ(result, ending.result);
        EXPECT_FALSE(form.Showing());
        EXPECT_GE(wallNs, 900000000);
        // Less than a twentieth of the elapsed time: about 50 ms for a one-second wait.
        EXPECT_LT(cpu * 20, wallNs) << "CPU " << cpu / 1000000 << " ms over " << wallNs / 1000000 << " ms";
    }
}
