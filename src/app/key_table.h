// The command keys of the main screen and what each does: the data the
// command loop dispatches from. A key that opens a page names it; a guard
// says what must hold for the key to do anything, and the refusal shown
// when it does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "calc/refusals.h"
#include "console/keys.h"
#include "form/page.h"
#include "model/worksheet.h"
#include "screens/comparison_screen.h"
#include "screens/cost_screen.h"
#include "screens/plan_screen.h"

// The main screen's own commands.
enum MainCommand : std::int8_t {
    MAIN_STEP,       // one marker step in the mode in force
    MAIN_MODE,       // select the mode `argument`, then one step
    MAIN_LEFTRIGHT,  // select leftright or leftright back, then one step
    MAIN_EXIT,       // ask to confirm the exit
    MAIN_AMORTIZE,
    MAIN_DISPLAY,  // derive the down payment from the percentage down
    MAIN_GRAPH,
    MAIN_HELP,
    MAIN_NEW_LOAN,
    MAIN_READ,
    MAIN_SAVE,
};

// A key of a command of the main screen's own.
constexpr PageKey main_key(std::int16_t key, MainCommand command, MarkerMode mode = MARKER_FORWARD,
                           KeyGuard guard = GUARD_NONE, Refusal refused = REFUSAL_NONE) {
    return {
        key,    PAGE_ACTION_OWN, guard, refused, MOVE_NEXT, command, static_cast<std::int8_t>(mode),
        nullptr};
}

// A key that opens `page`, where `guard` holds.
constexpr PageKey open_key(std::int16_t key, const PageKind& page, KeyGuard guard,
                           Refusal refused) {
    return {key, PAGE_ACTION_OPEN, guard, refused, MOVE_NEXT, 0, 0, &page};
}

// A lower-case letter and its capital do the same. Any other key does
// nothing and leaves the screen as it is.
constexpr PageKey MAIN_KEYS[] = {
    {KEY_ENTER, PAGE_ACTION_CHANGE},
    {'c', PAGE_ACTION_CHANGE},
    {'C', PAGE_ACTION_CHANGE},
    main_key(' ', MAIN_STEP),
    main_key('0', MAIN_EXIT),
    main_key('e', MAIN_EXIT),
    main_key('E', MAIN_EXIT),
    main_key('8', MAIN_MODE, MARKER_UP),
    main_key('4', MAIN_MODE, MARKER_LEFT),
    main_key('6', MAIN_MODE, MARKER_RIGHT),
    main_key('2', MAIN_MODE, MARKER_DOWN),
    main_key('a', MAIN_AMORTIZE, MARKER_FORWARD, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_AMORTIZE),
    main_key('A', MAIN_AMORTIZE, MARKER_FORWARD, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_AMORTIZE),
    main_key('b', MAIN_MODE, MARKER_BACKWARD),
    main_key('B', MAIN_MODE, MARKER_BACKWARD),
    main_key('d', MAIN_DISPLAY),
    main_key('D', MAIN_DISPLAY),
    main_key('f', MAIN_MODE, MARKER_FORWARD),
    main_key('F', MAIN_MODE, MARKER_FORWARD),
    main_key('g', MAIN_GRAPH, MARKER_FORWARD, GUARD_PRICE, REFUSAL_NOTHING_TO_GRAPH),
    main_key('G', MAIN_GRAPH, MARKER_FORWARD, GUARD_PRICE, REFUSAL_NOTHING_TO_GRAPH),
    main_key('h', MAIN_HELP),
    main_key('H', MAIN_HELP),
    main_key('l', MAIN_LEFTRIGHT),
    main_key('L', MAIN_LEFTRIGHT),
    main_key('n', MAIN_NEW_LOAN),
    main_key('N', MAIN_NEW_LOAN),
    open_key('p', PLAN_EXTRAS_PAGE, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_PLAN),
    open_key('P', PLAN_EXTRAS_PAGE, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_PLAN),
    open_key('m', COSTS_PAGE, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_COST),
    open_key('M', COSTS_PAGE, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_COST),
    main_key('r', MAIN_READ),
    main_key('R', MAIN_READ),
    main_key('s', MAIN_SAVE),
    main_key('S', MAIN_SAVE),
    open_key('v', COMPARISON_PAGE, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_COMPARE),
    open_key('V', COMPARISON_PAGE, GUARD_SCHEDULE, REFUSAL_NOTHING_TO_COMPARE),
    {KEY_REPAINT, PAGE_ACTION_REPAINT},
};
static_assert(page_keys_are_whole(MAIN_KEYS, std::size(MAIN_KEYS)),
              "a key is listed twice or a letter lacks its capital");
