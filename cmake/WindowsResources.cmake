# The resources of one Windows program: the icon, the manifest and the version fields,
# made from res/windows/ with the project's version. The object library's name is
# zorbal_resources_<name>; a target links its objects.
function(zorbal_windows_resources name file description_ru description_en)
  set(ZORBAL_RES_DIR ${PROJECT_SOURCE_DIR}/res)
  set(ZORBAL_RC_NAME ${name})
  set(ZORBAL_RC_FILE ${file})
  set(ZORBAL_RC_DESCRIPTION_RU ${description_ru})
  set(ZORBAL_RC_DESCRIPTION_EN ${description_en})
  set(out ${PROJECT_BINARY_DIR}/res/${name})
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/zorbal.manifest.in ${out}/zorbal.manifest @ONLY)
  set(ZORBAL_MANIFEST ${out}/zorbal.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/zorbal.rc.in ${out}/${name}.rc @ONLY)
  add_library(zorbal_resources_${name} OBJECT ${out}/${name}.rc)
  # windres sees the Windows API as every file of ours does (UNICODE and the rest).
  target_link_libraries(zorbal_resources_${name} PRIVATE zorbal_windows_api)
  # The icon and the manifest are read by windres: a change to them rebuilds the object.
  set_source_files_properties(${out}/${name}.rc PROPERTIES
    OBJECT_DEPENDS "${ZORBAL_RES_DIR}/zorbal.ico;${out}/zorbal.manifest")
endfunction()
