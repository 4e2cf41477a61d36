# The version the programs report, from project(VERSION), in one generated header that a
# target gets by linking zorbal_version: #include "ZorbalVersion.h" (ZORBAL_VERSION).
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZorbalVersion.h.in
  ${PROJECT_BINARY_DIR}/version/ZorbalVersion.h @ONLY)
add_library(zorbal_version INTERFACE)
target_include_directories(zorbal_version INTERFACE ${PROJECT_BINARY_DIR}/version)
