#pragma once

// The globals of the layers above the foundation that the main program makes during its start,
// and ends through FreeGlobals (foundation/process/environment.h). Main thread.

// What the main program's start sets up above the foundation once InitEnvironment returned
// true, in this order: the full-size picture store on gImagesDir (created when missing), then
// the HTTP reply cache (CreateHttpCache).
void InitProgramGlobals();

// The HTTP reply cache on gHttpCacheDir (7 days), for every mode of the main program (the tray
// program has none). After InitEnvironment returned true.
void CreateHttpCache();

// Theater: creates gRatings and loads gRatingsFile into it between the log lines "Loading
// Ratings Begin" and "Loading Ratings End" ("Creating Ratings" first). A store that cannot be
// created or loaded logs "Exception while loading ratings" and the start goes on (with no
// ratings when the store could not be created). The theater window saves the store when it
// closes and lets go of gRatings; a store it did not get to save (a start that ended before the
// window showed, a save that failed) FreeGlobals saves: it logs "Saving Ratings" and saves it to
// gRatingsFile (a failure is logged and swallowed). Then it drops the store.
void LoadTheaterRatings();
