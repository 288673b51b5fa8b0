#pragma once

#include <thread>

namespace app {

// The first font anything asks Qt for makes fontconfig read its configuration files and the
// caches of every font directory: the longest part of the way to the first frame. Begun
// before the application object, this happens on a thread of its own while Qt connects to the
// display and loads its platform plugin. Where Qt uses no fontconfig it does nothing.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once fontconfig is ready: called before the first font is asked for, so that the
    // window thread does not read everything a second time alongside.
    void Wait();

  private:
    std::thread m_thread;
};

}  // namespace app
