#pragma once

// The translatable texts of the online services join the program's language switch: the
// lyrics view's labels (gLyricsStrings) and the similar-artist texts (gLastFMStrings) are
// replaced with the foundation's own arrays, in their place of its order.

// Registers both arrays with the foundation's loader of translatable texts. The main program
// calls it once, before it sets up its environment (which loads the chosen language). Main
// thread.
void RegisterOnlineStringArrays();
