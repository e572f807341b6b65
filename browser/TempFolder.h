// The private per-user temporary folder lives with the other private folders in base.
#pragma once

#include "base/PrivateFolder.h"
