#pragma once

#include <QByteArray>

namespace tests {

// The wave data of the cue with resource number nResource, where the program keeps it on this
// platform; empty where it has none.
QByteArray CueResource(int nResource);

}  // namespace tests
