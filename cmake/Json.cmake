# nlohmann-json, header-only, for both builds: Debian's headers through a folder of the
# build tree that holds only nlohmann/, since the cross toolchain hides /usr/include.
find_path(ZORBAL_NLOHMANN_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  NO_DEFAULT_PATH)
if(NOT ZORBAL_NLOHMANN_HEADERS)
  message(FATAL_ERROR "nlohmann-json is missing (scripts/install-deps: nlohmann-json3-dev)")
endif()
set(ZORBAL_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${ZORBAL_JSON_INCLUDE})
file(CREATE_LINK ${ZORBAL_NLOHMANN_HEADERS}/nlohmann ${ZORBAL_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(zorbal_json INTERFACE)
target_include_directories(zorbal_json SYSTEM INTERFACE ${ZORBAL_JSON_INCLUDE})
