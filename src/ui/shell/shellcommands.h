#pragma once

// The main window's commands live with the blocks, so that every window can open a guarded
// command's window under its right (decision 7): see ui/blocks/commands.h.
#include "ui/blocks/commands.h"
