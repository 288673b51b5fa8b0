#pragma once

namespace app {

// Registers the program's embedded resources (cues, icon). The library that holds them is
// static, so its resources must be pulled in by hand once before use.
void InitResources();

}  // namespace app
