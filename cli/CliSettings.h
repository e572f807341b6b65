// The program's own settings, which give tagwright-cli the defaults of its tag options.
#pragma once

#include <memory>

class IProfileStore;

// The settings store of the program (the registry on Windows, the settings file elsewhere);
// nullptr when there are none.
std::unique_ptr<IProfileStore> OpenCliSettings();
