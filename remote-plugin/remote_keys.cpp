/*
 * Answers two questions from constant tables: which command a key of the remote stands for, and
 * what the programmable function at an index is called. The key's state picks the table, and a key
 * missing from that table gives 0. For example, key 37 gives command 5 when pressed but 0 when
 * repeating, while key 35 gives 17 in both states.
 */
#include "remote-plugin/remote_keys.h"

#include <iterator>

namespace remote_plugin {

namespace {

struct KeyCommand {
    int key;
    int command;
};

// Pressed keys: menu up/down (no receiver takes 40 and 41, they are sent all the same), the
// play controls, the volume keys and the arrows.
constexpr KeyCommand kPressed[] = {
    {25, 40}, {26, 41}, {27, 15}, {30, 25}, {31, 24}, {32, 23}, {33, 22}, {35, 17}, {36, 18},
    {37, 5},  {38, 6},  {39, 7},  {44, 28}, {45, 29}, {46, 27}, {47, 26}, {48, 21},
};

// Held keys that repeat.
constexpr KeyCommand kRepeating[] = {{25, 40}, {26, 41}, {35, 17}, {36, 18}};

// The table's length is deduced from the argument, so rows can be added without changing a count.
// No row may use command 0, since callers read 0 as "not taken".
template <std::size_t N>
int lookUp(const KeyCommand (&table)[N], int key)
{
    for (const KeyCommand& k : table) {
        if (k.key == key)
            return k.command;
    }
    return 0;
}

// A name's position is its index for the remote software, so inserting or reordering entries
// renumbers the functions after them.
constexpr const char* kFunctionNames[] = {
    "Toggles|Title autoscrolling",
    "Toggles|Always on top",
    "Toggles|Windowshade",
    "Toggles|Playlist windowshade",
    "Toggles|Equalizer window",
    "Toggles|Main window",
    "Toggles|Minibrowser window",
    "Toggles|Repeat",
    "Toggles|Shuffle",
    "Toggles|Easymove",
    "Equalizer Settings|Loads a preset from an equalizer file",
    "Equalizer Settings|Saves a preset to an equalizer file",
    "Equalizer Settings|Opens load preset dialog",
    "Equalizer Settings|Opens auto-load preset dialog",
    "Equalizer Settings|Loads default preset",
    "Equalizer Settings|Opens save preset dialog",
    "Equalizer Settings|Opens save auto-load preset dialog",
    "Equalizer Settings|Opens delete preset dialog",
    "Equalizer Settings|Opens delete auto load preset dialog",
    "Sets time display mode to elapsed",
    "Sets time display mode to remaining",
    "Skips forward 5 seconds",
    "Skips backward 5 seconds",
    "Loads bookmark list",
    "Executes current visualization",
    "Goes to start of playlist",
    "Goes back 10 tracks in playlist",
    "Goes to end of playlist",
    "Opens file dialog",
    "Opens URL dialog",
    "Opens jump to time dialog",
    "Opens jump to file dialog",
    "Stops after current track",
    "Opens file information dialog",
    "Fades out and stops",
    "Configures current visualization",
};

}  // namespace

int CommandForKey(int keyCode, int state)
{
    if (state == kKeyPressed)
        return lookUp(kPressed, keyCode);
    if (state == kKeyRepeating)
        return lookUp(kRepeating, keyCode);
    return 0;
}

const char* ProgrammableFunctionName(unsigned index)
{
    // An index of 0x10003 becomes 3 and gives "Toggles|Playlist windowshade"; 0x10024 becomes 36,
    // one past the end, and gives null.
    const unsigned i = index & 0xFFFFu;
    return i < std::size(kFunctionNames) ? kFunctionNames[i] : nullptr;
}

}  // namespace remote_plugin
