# The layers and what each may include.
#
# Every library (and program) of src/ says what it is with ONE line after its add_library
# or add_executable:
#
#   zorbal_layer(<target> [<folder> ...])
#
# The headers directly in each <folder> (a path below src/, "." for src/ itself; a
# subfolder is not included unless named) are <target>'s. They are linked into a folder of
# the target's own in the build tree, build/<preset>/include/<target>/, at the same path
# below it as below src/, and that folder is the target's only include root, public. So a
# file sees the headers of its own target and of the targets it links (directly, or
# through their public links) at "platform/rtl/TextFile.h" as before, and nothing else:
# a lower layer including a higher one does not build ("No such file or directory").
#
# Two rules keep it so, checked when CMake configures:
#   - no target of ours has src/ or a folder in it as an include directory (that would
#     open every header to whatever links it);
#   - a layer links only layers registered before it. src/CMakeLists.txt adds them
#     bottom up, so the order of the zorbal_layer calls is the order of the layers.
# And the test <prefix>layering compiles, for every layer, a probe that asks the compiler
# for every header of every layer (__has_include): those of what it links must be found,
# all others not; and a real #include of one header it must not see must fail.

set(ZORBAL_LAYER_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

function(zorbal_layer target)
  set(root ${ZORBAL_LAYER_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  set(headers)
  foreach(folder IN LISTS ARGN)
    cmake_path(SET from NORMALIZE ${PROJECT_SOURCE_DIR}/src/${folder})
    string(REGEX REPLACE "/$" "" from "${from}")
    # Read again when a header comes or goes, so the root follows the folder.
    file(GLOB found CONFIGURE_DEPENDS ${from}/*.h)
    if(NOT found)
      message(FATAL_ERROR "zorbal_layer(${target}): no headers in src/${folder}")
    endif()
    foreach(header IN LISTS found)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src
                 OUTPUT_VARIABLE relative)
      cmake_path(GET relative PARENT_PATH parent)
      file(MAKE_DIRECTORY ${root}/${parent})
      file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
      list(APPEND headers ${relative})
    endforeach()
  endforeach()
  if(headers)
    target_include_directories(${target} PUBLIC ${root})
  endif()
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

function(_zorbal_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zorbal_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Runs once every target exists: the two configure-time rules, and the probes the
# layering test compiles.
function(_zorbal_layers_check)
  set(src ${PROJECT_SOURCE_DIR}/src)
  _zorbal_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(dirs ${target} ${property})
      foreach(dir IN LISTS dirs)
        cmake_path(IS_PREFIX src "${dir}" NORMALIZE opens)
        if(opens)
          message(FATAL_ERROR "${target} has ${dir} as an include directory, which lets "
            "whatever links it include any header of src/. Give the target its headers with "
            "zorbal_layer(${target} <its folder below src/>) (cmake/Layers.cmake) instead.")
        endif()
      endforeach()
    endforeach()
  endforeach()

  get_property(layers GLOBAL PROPERTY ZORBAL_LAYERS)
  set(below)
  set(probes)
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
    set(probe "// What ${layer} may include: the headers of the layers it links, no others.\n")
    set(forbidden "")
    foreach(other IN LISTS layers)
      get_target_property(headers ${other} ZORBAL_LAYER_HEADERS)
      if(NOT headers)
        continue()
      endif()
      foreach(header IN LISTS headers)
        if(other IN_LIST visible)
          string(APPEND probe "#if !__has_include(\"${header}\")\n#error \"${layer} cannot "
            "include ${header} of ${other}, which it links\"\n#endif\n")
        else()
          string(APPEND probe "#if __has_include(\"${header}\")\n#error \"${layer} can "
            "include ${header} of ${other}, which it does not link\"\n#endif\n")
          if(NOT forbidden)
            set(forbidden ${header})
          endif()
        endif()
      endforeach()
    endforeach()
    set(dir ${PROJECT_BINARY_DIR}/layering/${layer})
    file(WRITE ${dir}/probe.cpp "${probe}")
    file(WRITE ${dir}/forbidden.txt "${forbidden}")
    if(forbidden)
      file(WRITE ${dir}/wrong-include.cpp "#include \"${forbidden}\"\n")
    endif()
    file(GENERATE OUTPUT ${dir}/includes.rsp
      CONTENT "$<$<BOOL:$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>>:-I$<JOIN:$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>,\n-I>>\n")
    list(APPEND probes ${dir})
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/layering/layers.txt "${probes}")
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zorbal_layers_check)

# The test that shows the layers hold, in the tree's own compiler.
function(zorbal_layering_test name)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
            -DLAYERS=${PROJECT_BINARY_DIR}/layering/layers.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
