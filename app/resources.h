#pragma once

namespace app {

// Registers the program's embedded Qt resources (the icon). The library that holds them is
// static, so its resources must be pulled in by hand once before use.
void InitResources();

}  // namespace app
