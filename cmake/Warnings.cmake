# Every target of ours builds with the same strict warnings; CI turns them into errors.
option(ZORBAL_WERROR "Treat warnings as errors" ON)
add_library(zorbal_warnings INTERFACE)
target_compile_options(zorbal_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion $<$<BOOL:${ZORBAL_WERROR}>:-Werror>)
