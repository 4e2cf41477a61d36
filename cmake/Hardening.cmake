# Release builds are hardened as Debian hardens its packages (dpkg-buildflags with
# hardening=+all): checked string and memory calls, canaries in every function with an
# array or an address taken, a read-only relocation table bound at start-up, and a
# position-independent program. The Windows programs get the PE equivalents: a movable
# image and a stack and heap that are never executable. Debug builds stay as they are:
# _FORTIFY_SOURCE needs optimisation, and the sanitizers do the checking there.
set(zorbal_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${zorbal_optimised}:-fstack-protector-strong>)
# At the link too: mingw-w64 keeps the canary's guard and check in libssp, which the
# driver adds only when it sees the option.
add_link_options($<${zorbal_optimised}:-fstack-protector-strong>)
add_compile_definitions($<${zorbal_optimised}:_FORTIFY_SOURCE=2>)

if(WIN32)
  add_link_options($<${zorbal_optimised}:LINKER:--dynamicbase,--nxcompat>)
  # High-entropy addresses exist only for 64-bit images; the 32-bit linker has no such flag.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options($<${zorbal_optimised}:LINKER:--high-entropy-va>)
  endif()
else()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options($<${zorbal_optimised}:LINKER:-z,relro,-z,now>)
endif()
