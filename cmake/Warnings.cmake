# Every target of ours builds with the same strict warnings. CI and `make test` turn them
# into errors: ZORBAL_WERROR is ON in the presets they build (linux-asan, win32, linux-fuzz)
# and OFF elsewhere, so a newer compiler's new warning never stops `make run`.
option(ZORBAL_WERROR "Treat warnings as errors" OFF)
add_library(zorbal_warnings INTERFACE)
target_compile_options(zorbal_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion $<$<BOOL:${ZORBAL_WERROR}>:-Werror>)
# GCC 12 reports -Wrestrict falsely for short literals assigned to std::string at -O2 and
# above (GCC bug 105651); with warnings as errors that would break every release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zorbal_warnings INTERFACE -Wno-restrict)
endif()
