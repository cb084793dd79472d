#pragma once

// Log-off, power-off, standby and hibernation through the desktop's login manager (logind on
// the system bus). Without one answering, the actions report failure and the queries false.
// Any thread may call them; each call blocks until the login manager has answered.

// Ends the user's session (PowerOff false) or powers the machine off. Force asks not to wait
// for applications that delay the action. True when the login manager accepted the request.
bool ExitWindowsSession(bool PowerOff, bool Force);

// Asks for standby, or hibernation with Hibernate; nothing is reported.
void SuspendSystem(bool Hibernate);

// True only when the login manager says the action is allowed.
bool CanHibernate();
bool CanSuspend();
