// The command keys of the main screen and what each does: the data the
// command loop dispatches from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "console/keys.h"
#include "model/worksheet.h"

enum KeyAction : std::int8_t {
    ACTION_CHANGE,     // edit the marked field, then recalculate it
    ACTION_STEP,       // one marker step in the mode in force
    ACTION_MODE,       // select `mode`, then one step
    ACTION_LEFTRIGHT,  // select leftright or leftright back, then one step
    ACTION_EXIT,       // ask to confirm the exit
    ACTION_AMORTIZE,
    ACTION_DISPLAY,  // derive the down payment from the percentage down
    ACTION_GRAPH,
    ACTION_HELP,
    ACTION_NEW_LOAN,
    ACTION_READ,
    ACTION_SAVE,
    ACTION_REPAINT,  // send the whole screen to the terminal again
    ACTION_PLAN,     // the prepayment plan screen
    ACTION_COMPARE,  // loans side by side
};

struct CommandKey {
    std::int16_t key;
    KeyAction action;
    MarkerMode mode = MARKER_FORWARD;  // ACTION_MODE only
};

// A lower-case letter and its capital do the same. Any other key does
// nothing and leaves the screen as it is.
constexpr CommandKey COMMAND_KEYS[] = {
    {KEY_ENTER, ACTION_CHANGE},
    {'c', ACTION_CHANGE},
    {'C', ACTION_CHANGE},
    {' ', ACTION_STEP},
    {'0', ACTION_EXIT},
    {'e', ACTION_EXIT},
    {'E', ACTION_EXIT},
    {'8', ACTION_MODE, MARKER_UP},
    {'4', ACTION_MODE, MARKER_LEFT},
    {'6', ACTION_MODE, MARKER_RIGHT},
    {'2', ACTION_MODE, MARKER_DOWN},
    {'a', ACTION_AMORTIZE},
    {'A', ACTION_AMORTIZE},
    {'b', ACTION_MODE, MARKER_BACKWARD},
    {'B', ACTION_MODE, MARKER_BACKWARD},
    {'d', ACTION_DISPLAY},
    {'D', ACTION_DISPLAY},
    {'f', ACTION_MODE, MARKER_FORWARD},
    {'F', ACTION_MODE, MARKER_FORWARD},
    {'g', ACTION_GRAPH},
    {'G', ACTION_GRAPH},
    {'h', ACTION_HELP},
    {'H', ACTION_HELP},
    {'l', ACTION_LEFTRIGHT},
    {'L', ACTION_LEFTRIGHT},
    {'n', ACTION_NEW_LOAN},
    {'N', ACTION_NEW_LOAN},
    {'p', ACTION_PLAN},
    {'P', ACTION_PLAN},
    {'r', ACTION_READ},
    {'R', ACTION_READ},
    {'s', ACTION_SAVE},
    {'S', ACTION_SAVE},
    {'v', ACTION_COMPARE},
    {'V', ACTION_COMPARE},
    {KEY_REPAINT, ACTION_REPAINT},
};

// The entry of `key`, or nullptr for a key without a command.
constexpr const CommandKey* find_command_key(std::int16_t key) {
    for (const CommandKey& command : COMMAND_KEYS) {
        if (command.key == key) return &command;
    }
    return nullptr;
}

// Every key once, and neither a capital nor a lower-case letter without its partner.
constexpr bool command_keys_are_whole() {
    for (std::size_t i = 0; i < std::size(COMMAND_KEYS); ++i) {
        const CommandKey& command = COMMAND_KEYS[i];
        if (find_command_key(command.key) != &command) return false;
        bool lower = command.key >= 'a' && command.key <= 'z';
        bool upper = command.key >= 'A' && command.key <= 'Z';
        if (!lower && !upper) continue;
        const CommandKey* partner =
            find_command_key(static_cast<std::int16_t>(command.key ^ ('a' - 'A')));
        if (partner == nullptr || partner->action != command.action ||
            partner->mode != command.mode) {
            return false;
        }
    }
    return true;
}
static_assert(command_keys_are_whole(), "a key is listed twice or a letter lacks its capital");
