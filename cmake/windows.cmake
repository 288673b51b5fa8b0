# The Windows build's own parts: the libraries its programs need at run time, a way to run
# them under Wine here, and what the installer carries.

# The installer, as scripts/windows makes it with cpack.
set(MW_INSTALLER_NAME Mathwall2-${PROJECT_VERSION}-win64)

# The C++ runtime's libraries, which every program built here needs beside Qt's.
set(MW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path ${path} REALPATH)
  list(APPEND MW_RUNTIME_DLLS ${path})
endforeach()
get_target_property(MW_QT_CORE_DLL Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(MW_QT_BIN ${MW_QT_CORE_DLL} DIRECTORY)
get_filename_component(MW_QT_PREFIX ${MW_QT_BIN} DIRECTORY)

if(CMAKE_CROSSCOMPILING)
  # Tests and programs of the build run under Wine, which finds the libraries where they are.
  set(MW_WINE_DIRS ${MW_QT_BIN})
  foreach(dll ${MW_RUNTIME_DLLS})
    get_filename_component(dir ${dll} DIRECTORY)
    list(APPEND MW_WINE_DIRS ${dir})
  endforeach()
  list(REMOVE_DUPLICATES MW_WINE_DIRS)
  list(TRANSFORM MW_WINE_DIRS PREPEND "Z:")
  list(JOIN MW_WINE_DIRS ";" MW_WINEPATH)
  set(MW_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
  configure_file(${CMAKE_SOURCE_DIR}/tests/wine/run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
      WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
