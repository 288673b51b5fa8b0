#pragma once

namespace app {

// Where the program's diagnostic lines go for as long as the object lives. In debug mode: on
// Windows a console of the program's own, elsewhere the standard output the program was started
// with; either way each line shows as soon as it is printed. Otherwise the null device, which
// takes them unseen. Standard input follows standard output.
class DebugConsole {
  public:
    explicit DebugConsole(bool bDebugMode);
    // In debug mode lets the console go, then waits a second before the program goes on to end.
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

  private:
    bool m_bDebugMode;
};

}  // namespace app
