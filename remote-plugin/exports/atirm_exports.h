/* The five functions that libZorvaneATIRM.so exports to the remote-control software, with C
 * linkage; nothing else is exported. The software calls them on one thread of its own; the
 * plug-in needs no Qt application or event loop of the host (it only posts), and starts no
 * thread, so it can be unloaded at any time between calls. */
#ifndef ZORVANE_ATIRM_EXPORTS_H
#define ZORVANE_ATIRM_EXPORTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the theater's window is the foreground window or owns it; else 0. */
int AreYouInFocus(void);

/* Shows the about box "Zorvane Plug-In Version 1.0" when the host runs a Qt application;
 * returns the box's answer, IDOK (1). `window` is the software's window handle. */
int Configure(unsigned long long window);

/* The name of programmable function `index` (low 16 bits) for 0..35, else null. */
const char* EnumerateProgrammableFunction(unsigned int index);

/* Posts the theater's command code for a pressed or repeating key to every top-level window
 * of the user and returns 1; returns 0 for a key it does not take and for every programmable
 * key (`programmable` not 0). */
int HandleKey(int programmable, unsigned short keyCode, unsigned short state);

/* The key groups wanted: 0x20D1. */
unsigned int WhatKeysDoYouWant(void);

#ifdef __cplusplus
}
#endif

#endif
