// The five help pages.
#pragma once

void show_help();
