# nlohmann-json (Debian's nlohmann-json3-dev), header-only, for every build: zorbal-render's
# input and the PDF writer's DevTools messages are read through it. The mingw-w64 toolchain
# hides /usr/include, whose headers are the Linux system's and would stand in for Windows'
# own, so both builds reach the library through a folder of the build that holds only
# nlohmann/, a link to the system's copy.
find_path(ZORBAL_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZORBAL_NLOHMANN_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found in /usr/include: install nlohmann-json3-dev "
    "(scripts/install-deps does)")
endif()
set(ZORBAL_JSON_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${ZORBAL_JSON_INCLUDE})
file(CREATE_LINK ${ZORBAL_NLOHMANN_JSON_DIR}/nlohmann ${ZORBAL_JSON_INCLUDE}/nlohmann SYMBOLIC)

add_library(zorbal_json INTERFACE)
# A system folder: the library's own code answers to its authors' warnings, not ours.
target_include_directories(zorbal_json SYSTEM INTERFACE ${ZORBAL_JSON_INCLUDE})
