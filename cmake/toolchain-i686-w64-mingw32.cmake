# Cross build of the 32-bit Windows program with mingw-w64.
# The -posix compilers carry std::thread and std::mutex; the default win32 thread model does not.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# A static runtime: the exe must start on a bare system (and under Wine) without mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The Windows API macros (UNICODE, NOMINMAX, ...) are the targets' own: see zorbal_windows_api
# in src/platform/rtl, so any Windows build gets them, not only this toolchain's.
