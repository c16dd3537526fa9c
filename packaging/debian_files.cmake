# Runs inside CPack on the staged install tree of the Debian package: Debian
# wants manual pages and changelogs compressed, a copyright file, and no
# compiler comments in binaries (the strip of CPACK_STRIP_FILES keeps them);
# the README goes beside them.
set(stage "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(doc_dir "${stage}/share/doc/matinv")

execute_process(COMMAND "${CPACK_MATINV_OBJCOPY}" --remove-section=.comment "${stage}/bin/matinv"
                COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND gzip -9nf "${stage}/share/man/man1/matinv.1" COMMAND_ERROR_IS_FATAL ANY)
file(MAKE_DIRECTORY "${doc_dir}")
file(COPY "${CPACK_MATINV_PACKAGING_DIR}/copyright" DESTINATION "${doc_dir}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9nc "${CPACK_MATINV_README}" OUTPUT_FILE "${doc_dir}/README.md.gz"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nc "${CPACK_MATINV_PACKAGING_DIR}/changelog"
                OUTPUT_FILE "${doc_dir}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
