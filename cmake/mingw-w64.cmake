# Cross-building for 64-bit Windows with Debian's MinGW-w64, in its POSIX-thread variant, which
# std::thread needs. Qt for Windows is found under MW_WINDOWS_QT (scripts/windows-qt builds it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MW_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MW_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MW_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MW_MINGW}-windres)

# Libraries and headers come from the MinGW tree and Qt for Windows only; programs (Qt's host
# tools among them) from the machine.
if(DEFINED ENV{MW_WINDOWS_QT})
  set(MW_WINDOWS_QT "$ENV{MW_WINDOWS_QT}" CACHE PATH "Qt for Windows, as scripts/windows-qt made it")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${MW_MINGW} ${MW_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would otherwise answer with the Linux machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${MW_MINGW}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
