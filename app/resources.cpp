#include "app/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void InitMathwall2Resources() {
    Q_INIT_RESOURCE(mathwall2);
}

namespace app {

void InitResources() {
    InitMathwall2Resources();
}

}  // namespace app
