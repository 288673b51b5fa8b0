#pragma once

#include <string>

namespace test {

// Collects what the program prints on its standard output while it lives.
class StdoutCapture {
  public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything printed so far.
    [[nodiscard]] std::string Text() const;

  private:
    int m_nSavedFd;
    std::string m_strPath;
    int m_nFd;  // the file's, which standard output is made a copy of
};

}  // namespace test
