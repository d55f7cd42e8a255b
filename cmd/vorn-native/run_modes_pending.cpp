// Stand-ins for the modes whose screens are not written yet: each says so in one line and
// returns. A mode's stand-in goes away when its real function is added.
#include <cstdio>

#include "run_modes.h"

namespace vorn::native {


}  // namespace vorn::native
