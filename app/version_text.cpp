/*
 * Joins prefix and version into one literal at compile time.
 */
#include "app/version_text.h"

#include "res/version.h"

namespace app {

const char* GetVersionText() {
    return "Ver.:" MW_VERSION_STRING;
}

}  // namespace app
