# Manual pages, installed compressed as Debian expects. A program's page is
# made from its own --help at build time, so that the two cannot differ.
find_program(DOTSMITH_AWK NAMES awk mawk gawk REQUIRED)
find_program(DOTSMITH_GZIP gzip REQUIRED)

function(dotsmith_install_man_page page)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${DOTSMITH_GZIP} -9nkf ${page}
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(man-${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# dotsmith_man_page_from_help(<program target> [SEE_ALSO "page(1) ..."])
function(dotsmith_man_page_from_help target)
  cmake_parse_arguments(PAGE "" "SEE_ALSO" "" ${ARGN})
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  set(converter ${PROJECT_SOURCE_DIR}/packaging/help-to-man.awk)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DAWK=${DOTSMITH_AWK}
            -DCONVERTER=${converter} -DSEE_ALSO=${PAGE_SEE_ALSO} -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/HelpToManPage.cmake
    DEPENDS ${target} ${converter} ${PROJECT_SOURCE_DIR}/cmake/HelpToManPage.cmake
    COMMENT "Writing the manual page of ${target} from its --help"
    VERBATIM)
  dotsmith_install_man_page(${page})
endfunction()

# dotsmith_man_page_from_template(<page.1.in>): a written page, with
# @PROJECT_VERSION@ filled in.
function(dotsmith_man_page_from_template template)
  get_filename_component(name ${template} NAME_WLE)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${template} ${page} @ONLY)
  dotsmith_install_man_page(${page})
endfunction()
