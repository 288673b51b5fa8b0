// Any argument list: the debug mode is on exactly when an argument after the program's name is
// the debug switch, and Qt starts with the program's name alone, whatever the arguments say.
#include <QApplication>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/mathwall2_app.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The arguments are the input's NUL-separated pieces, the first of them the program's name;
// an empty input is a command line with no arguments at all, not even the name.
std::vector<std::string> ArgumentsOf(const std::uint8_t* pData, std::size_t nSize) {
    std::vector<std::string> arguments;
    if (nSize == 0) {
        return arguments;
    }
    arguments.emplace_back();
    for (std::size_t i = 0; i < nSize; ++i) {
        if (pData[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(pData[i]));
        }
    }
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Qt's own options could ask for another platform; this run must stay on this one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    std::vector<std::string> arguments = ArgumentsOf(pData, nSize);
    std::vector<char*> argv;
    bool bSwitch = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        argv.push_back(arguments[i].data());
        bSwitch = bSwitch || (i > 0 && arguments[i] == "-K407");
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(arguments.size());

    FUZZ_CHECK(app::HasDebugSwitch(argc, argv.data()) == bSwitch);

    app::QtArguments qtArguments(argc, argv.data());
    {
        const QApplication application(qtArguments.Count(), qtArguments.Values());
        FUZZ_CHECK(QCoreApplication::arguments().size() == 1);
        FUZZ_CHECK(QGuiApplication::platformName() == QLatin1String("offscreen"));
    }
    // Qt leaves the program's own arguments as they were.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        FUZZ_CHECK(std::strcmp(argv[i], arguments[i].c_str()) == 0);
    }
    return 0;
}
