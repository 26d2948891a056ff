# The staged installation: every build leaves under FEN_STAGE_DIR the layout
# that `cmake --install` makes under CMAKE_INSTALL_PREFIX, so tests run what
# users get. Helpers may also generate files into ${FEN_STAGE_DIR}/util at
# configure time; staging only adds to that folder.
set(fen_install_src ${PROJECT_SOURCE_DIR}/install)
set(fen_platform linux)

set(fen_stage_commands
  COMMAND ${CMAKE_COMMAND} -E make_directory
          ${FEN_STAGE_DIR}/bin/${fen_platform} ${FEN_STAGE_DIR}/util ${FEN_STAGE_DIR}/message
          ${FEN_STAGE_DIR}/Scripts/fen_vdms_cc
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${fen_install_src}/bin/fen_vdms_cc ${FEN_STAGE_DIR}/bin/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:fen_vdms_cc> ${FEN_STAGE_DIR}/bin/${fen_platform}/)
foreach(dir Scripts util message)
  list(APPEND fen_stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${fen_install_src}/${dir} ${FEN_STAGE_DIR}/${dir})
endforeach()
# The model reference is generated: it joins the scripts after their copy.
list(APPEND fen_stage_commands
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FEN_MODEL_REFERENCE} ${FEN_STAGE_DIR}/Scripts/)
set(fen_staged_programs fen_vdms_cc)
if(TARGET full_prepro)
  list(APPEND fen_stage_commands
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:full_prepro> ${FEN_STAGE_DIR}/bin/${fen_platform}/)
  list(APPEND fen_staged_programs full_prepro)
endif()

# Runs on every build (copying only what changed), after the programs.
add_custom_target(fen_stage ALL ${fen_stage_commands} VERBATIM)
add_dependencies(fen_stage ${fen_staged_programs} fen_model_reference_doc)

install(PROGRAMS ${fen_install_src}/bin/fen_vdms_cc DESTINATION bin)
install(TARGETS ${fen_staged_programs} RUNTIME DESTINATION bin/${fen_platform})
install(DIRECTORY ${fen_install_src}/Scripts/ DESTINATION Scripts)
install(FILES ${FEN_MODEL_REFERENCE} DESTINATION Scripts)
install(DIRECTORY ${fen_install_src}/message/ DESTINATION message)
# The staged util folder holds install/util and the generated files alike.
install(DIRECTORY ${FEN_STAGE_DIR}/util/ DESTINATION util)
# The definitions files that name the installation's own headers name the staged folder: the
# installed copies name the installed one.
foreach(dialect IN LISTS FEN_DEF_OWN_INCLUDE_DIALECTS)
  install(CODE "
    set(def_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/util/.fen_cc_linux_${dialect}.def\")
    file(READ \"\${def_file}\" text)
    string(REPLACE \"I ${FEN_DEF_OWN_INCLUDE_DIR}\\n\" \"I \${CMAKE_INSTALL_PREFIX}/util/include\\n\" text \"\${text}\")
    file(WRITE \"\${def_file}\" \"\${text}\")")
endforeach()
