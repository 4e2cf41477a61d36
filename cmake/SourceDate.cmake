# CPack's step between laying out a package's files and packing them: every file and
# folder gets the time SOURCE_DATE_EPOCH names, in place of the time of the build that
# made it. Without the variable, the times stay (a package for local use).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
execute_process(
  COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
  COMMAND_ERROR_IS_FATAL ANY)
