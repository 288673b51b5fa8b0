#include "tests/support/stdout_capture.h"

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace test {

namespace {

int SaveStdout() {
    std::fflush(stdout);
    return dup(fileno(stdout));
}

}  // namespace

StdoutCapture::StdoutCapture()
    : m_nSavedFd(SaveStdout()),
      m_strPath((std::filesystem::temp_directory_path() / "mw_stdout_XXXXXX").string()),
      m_nFd(mkstemp(m_strPath.data())) {
    dup2(m_nFd, fileno(stdout));
}

StdoutCapture::~StdoutCapture() {
    std::fflush(stdout);
    dup2(m_nSavedFd, fileno(stdout));
    close(m_nSavedFd);
    close(m_nFd);
    unlink(m_strPath.c_str());
}

// Read through the file's own descriptor, not opened again by name: MinGW's mkstemp shares the
// file with no one, so that a second opening reads nothing. Standard output shares the
// descriptor's position, which reading the whole file leaves at the end, where printing goes on.
std::string StdoutCapture::Text() const {
    std::fflush(stdout);
    lseek(m_nFd, 0, SEEK_SET);
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto nRead = read(m_nFd, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (nRead <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(nRead));
    }
}

}  // namespace test
