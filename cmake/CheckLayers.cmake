# cmake -DCOMPILER=<c++ compiler> -DLAYERS=<build>/layering/layers.txt -P CheckLayers.cmake
#
# The layering test (cmake/Layers.cmake writes its inputs). For each layer, with exactly
# the include directories that layer's own files are compiled with:
#   - probe.cpp asks for every header of every layer and must compile: each #error in it
#     names a header that is seen though not linked, or not seen though linked;
#   - wrong-include.cpp includes one header the layer must not see and must fail, naming it.
file(READ ${LAYERS} layers)
set(failures 0)
foreach(dir IN LISTS layers)
  cmake_path(GET dir FILENAME layer)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only @${dir}/includes.rsp ${dir}/probe.cpp
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message("${layer}: its include directories do not match its links:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()

  file(READ ${dir}/forbidden.txt forbidden)
  if(forbidden)
    execute_process(
      COMMAND ${COMPILER} -std=c++20 -fsyntax-only @${dir}/includes.rsp ${dir}/wrong-include.cpp
      RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(FIND "${out}" "${forbidden}" named)
    if(result EQUAL 0 OR named EQUAL -1)
      message("${layer}: #include \"${forbidden}\" should fail to build, naming the header; "
        "the compiler said (exit ${result}):\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message("${layer}: #include \"${forbidden}\" fails to build, as it must")
    endif()
  endif()
endforeach()
list(LENGTH layers count)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering check(s) failed")
endif()
message("the ${count} layers see the headers of what they link and no others")
