#pragma once
// A stand-in engine file that reaches into the game, which the include check must report.

#include "core/game_manager.h"
