# The Windows installer: the program with what it needs of Qt and of the C++ runtime, all in
# one folder, a Start-menu entry and an uninstaller, made by CPack's NSIS generator.

# Installing needs the program alone, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(FILES ${MW_RUNTIME_DLLS} DESTINATION .)
foreach(module Core Gui Widgets)
  install(FILES ${MW_QT_BIN}/Qt6${module}.dll DESTINATION .)
endforeach()
install(FILES ${MW_QT_PREFIX}/plugins/platforms/qwindows.dll DESTINATION platforms)
# The look of the system's own controls.
install(FILES ${MW_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
# Qt's own texts (the quit question's buttons) in the desktop's language. Translations are the
# same files on every system: those of the Qt this machine has, which is the same version.
file(GLOB MW_QT_TRANSLATIONS /usr/share/qt6/translations/qtbase_*.qm)
if(NOT MW_QT_TRANSLATIONS)
  message(FATAL_ERROR "Qt's translations are missing: install qt6-translations-l10n")
endif()
install(FILES ${MW_QT_TRANSLATIONS} DESTINATION translations)
# Where Qt finds its plugins and translations: beside the program, not where Qt was built.
install(FILES ${CMAKE_SOURCE_DIR}/res/windows/qt.conf DESTINATION .)

# The libraries come with their symbols, which double their size; the program's target is
# stripped by install() itself.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(dll \${dlls})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Mathwall2)
set(CPACK_PACKAGE_VENDOR "Mathwall2 team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "An arithmetic drill dressed as a block-breaking game")
set(CPACK_PACKAGE_FILE_NAME ${MW_INSTALLER_NAME})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Mathwall2)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Mathwall2)
set(CPACK_PACKAGE_EXECUTABLES Mathwall2 Mathwall2)
set(CPACK_STRIP_FILES ON)
# The values reach the installer script as they are written here, quotes and blanks included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Mathwall2)
set(CPACK_NSIS_PACKAGE_NAME Mathwall2)
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/res/mathwall2.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/res/mathwall2.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME Mathwall2.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for a 64-bit program: Windows on 64 bits runs both, but the installer
# then sees the system as the program does (Program Files, the registry).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The uninstaller removes the program's own key but would leave the vendor's key above it,
# empty; removed first here, the program's key is gone when the uninstaller comes to it.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
include(CPack)
