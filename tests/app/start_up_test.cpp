/*
 * Runs the debug switch's detection over a table of command lines, covering its place, near misses
 * in spelling, and missing arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/mathwall2_app.h"

namespace {

struct SwitchRow {
    // Has no closing null pointer as main's argv does, so the count alone marks the end.
    std::vector<const char*> args;
    bool bDebug;
};

TEST(StartUpTest, OnlyTheExactSwitchAfterTheNameTurnsOnDebugMode) {
    for (const SwitchRow& row : {
             SwitchRow{{"mathwall2"}, false},
             SwitchRow{{"mathwall2", "-K407"}, true},
             SwitchRow{{"mathwall2", "a", "b", "-K407", "c"}, true},
             SwitchRow{{"mathwall2", "-K407", "-K407"}, true},
             SwitchRow{{"-K407"}, false},  // the program's own name never counts
             SwitchRow{{"mathwall2", "-K4070"}, false},
             SwitchRow{{"mathwall2", "-K40"}, false},
             SwitchRow{{"mathwall2", "-k407"}, false},
             SwitchRow{{"mathwall2", " -K407"}, false},
             SwitchRow{{"mathwall2", ""}, false},
             SwitchRow{{"mathwall2", nullptr}, false},
             SwitchRow{{}, false},
         }) {
        // The empty row passes a count of 0 and a pointer that may be null, so nothing may be read
        // there.
        EXPECT_EQ(app::HasDebugSwitch(static_cast<int>(row.args.size()), row.args.data()),
                  row.bDebug)
            << (row.args.size() > 1 && row.args[1] != nullptr ? row.args[1] : "(none)");
    }
}

}  // namespace
