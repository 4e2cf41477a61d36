# The layers and what each may include.
#
# Every library (and program) of src/ says what it is with ONE line after its add_library
# or add_executable:
#
#   zorbal_layer(<target> [<folder> ...])
#
# The headers directly in each <folder> (a path below src/, "." for src/ itself; a
# subfolder is not included unless named) are <target>'s, included as below src/
# ("platform/rtl/TextFile.h"). A file of a layer may include the headers of its own layer
# and of the layers its target links (directly, or through their public links), and no
# others. The order of the zorbal_layer calls is the order of the layers, written once:
# src/CMakeLists.txt adds them bottom up, and a layer links only layers registered before
# it (checked when CMake configures). The test <prefix>layering (cmake/CheckLayers.cmake)
# reads every #include "..." of every layer's files and fails on one that names a header
# of a layer the file's own does not link.

function(zorbal_layer target)
  set(headers)
  foreach(folder IN LISTS ARGN)
    cmake_path(SET from NORMALIZE ${PROJECT_SOURCE_DIR}/src/${folder})
    string(REGEX REPLACE "/$" "" from "${from}")
    # Read again when a header comes or goes, so the layer follows the folder.
    file(GLOB found CONFIGURE_DEPENDS ${from}/*.h)
    if(NOT found)
      message(FATAL_ERROR "zorbal_layer(${target}): no headers in src/${folder}")
    endif()
    list(APPEND headers ${found})
  endforeach()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_property(TARGET ${target} PROPERTY ZORBAL_LAYER_HEADERS ${headers})
  set_property(GLOBAL APPEND PROPERTY ZORBAL_LAYERS ${target})
endfunction()

# The layers whose headers `target` may include: itself, what it links, and what those
# pass on through their public links.
function(_zorbal_layer_visible target out)
  get_property(layers GLOBAL PROPERTY ZORBAL_LAYERS)
  set(seen ${target})
  get_target_property(pending ${target} LINK_LIBRARIES)
  while(pending)
    list(POP_FRONT pending next)
    if(next IN_LIST layers AND NOT next IN_LIST seen)
      list(APPEND seen ${next})
      # $<LINK_ONLY:...> entries (private links of a static library) carry no headers and
      # are not plain names, so they drop out here.
      get_target_property(passed ${next} INTERFACE_LINK_LIBRARIES)
      if(passed)
        list(APPEND pending ${passed})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Runs once every target exists: the order rule, and the layering test's input, one block
# per layer: its name, the layers it sees, its headers and its sources.
function(_zorbal_layers_check)
  get_property(layers GLOBAL PROPERTY ZORBAL_LAYERS)
  set(below)
  set(input "# Written by cmake/Layers.cmake for cmake/CheckLayers.cmake.\nset(LAYERS \"${layers}\")\n")
  foreach(layer IN LISTS layers)
    get_target_property(links ${layer} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST layers AND NOT link IN_LIST below)
        message(FATAL_ERROR "${layer} links ${link}, a layer registered after it: a lower "
          "layer may not use a higher one. If ${link} belongs below ${layer}, add its folder "
          "earlier in src/CMakeLists.txt.")
      endif()
    endforeach()
    list(APPEND below ${layer})

    _zorbal_layer_visible(${layer} visible)
    get_target_property(headers ${layer} ZORBAL_LAYER_HEADERS)
    if(NOT headers)
      set(headers "")
    endif()
    get_target_property(dir ${layer} SOURCE_DIR)
    get_target_property(listed ${layer} SOURCES)
    set(sources)
    foreach(source IN LISTS listed)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(c|cpp|h)$")
        continue()  # generated objects and resource scripts include nothing of ours
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
      list(APPEND sources ${source})
    endforeach()
    string(APPEND input "set(LAYER_${layer}_SEES \"${visible}\")\n"
      "set(LAYER_${layer}_HEADERS \"${headers}\")\n"
      "set(LAYER_${layer}_SOURCES \"${sources}\")\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/layering/layers.cmake "${input}")
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zorbal_layers_check)

# The test that shows the layers hold.
function(zorbal_layering_test name)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src
            -DLAYERS=${PROJECT_BINARY_DIR}/layering/layers.cmake
            -DSCRATCH=${PROJECT_BINARY_DIR}/layering
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
