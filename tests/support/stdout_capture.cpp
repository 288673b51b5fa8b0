/*
 * Points the stdout descriptor at a temporary file and puts the saved one back at the end.
 */
#include "tests/support/stdout_capture.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test {

namespace {

int SaveStdout() {
    std::fflush(stdout);
    return dup(fileno(stdout));
}

}  // namespace

StdoutCapture::StdoutCapture() : m_nSavedFd(SaveStdout()), m_strPath("/tmp/mw_stdout_XXXXXX") {
    // mkstemp writes the final name into m_strPath, which Text and the destructor rely on.
    const int nFd = mkstemp(m_strPath.data());
    dup2(nFd, fileno(stdout));
    close(nFd);
}

StdoutCapture::~StdoutCapture() {
    // Buffered text must reach the file before the descriptor changes back.
    std::fflush(stdout);
    dup2(m_nSavedFd, fileno(stdout));
    close(m_nSavedFd);
    unlink(m_strPath.c_str());
}

std::string StdoutCapture::Text() const {
    std::fflush(stdout);
    std::ifstream file(m_strPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace test
