/*
 * Defines show_help with an empty body, so calls return at once.
 */
#include "reports/help.h"

void show_help() {}
