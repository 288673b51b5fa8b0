#pragma once

namespace app {

// The version text of this program: "Ver.:" and its product version as its version resource
// writes it, "Ver.:2, 0, 1, 113" for version 2.0.1.113. The build writes the version in, so the
// text always names the version of the program that runs. Valid for the life of the program.
const char* GetVersionText();

}  // namespace app
