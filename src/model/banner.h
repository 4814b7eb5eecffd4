// The product's banner and rule: the first rows of every screen and of every
// block an analysis file holds.
#pragma once

constexpr char BANNER_LINE[] =
    "Tallyvista 1.1                       Copyright (c) Tallyvista Software\n";
constexpr char RULE_LINE[] =
    "----------------------------------------------------------------------\n";
static_assert(sizeof BANNER_LINE == 72 && sizeof RULE_LINE == 72);
