// The program's settings, for the defaults of tagwright-cli's tag options: read only, never
// written by the command-line program.
#pragma once

#include "base/ProfileStore.h"

#include <memory>

// The store of the program's settings on this system; nullptr when there are none.
std::unique_ptr<IProfileStore> OpenCliSettings();
