#pragma once

// What scripts/run.sh has zorvane-install do, done by the test in its own settings: the machine
// values the installation check reads are written and the ratings server is registered.
bool installForTest();
