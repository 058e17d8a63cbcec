# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the packages it made. CPack gives
# a package with a shared object anywhere under lib/ maintainer scripts that
# run ldconfig; ours are modules that the maker opens from its private folder
# lib/orvane-qr-make/, which is not on the loader's path, and dpkg runs
# ldconfig through its trigger anyway. Such scripts are taken out again; any
# other maintainer script stops the packaging, as none is expected.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dpkg-deb --raw-extract failed on ${deb}")
    endif()
    set(removed FALSE)
    foreach(script preinst postinst prerm postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(NOT EXISTS "${path}")
            continue()
        endif()
        file(STRINGS "${path}" lines)
        list(FILTER lines EXCLUDE REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[\t ]*ldconfig|fi|[\t ]*)$")
        if(lines)
            message(FATAL_ERROR "${deb}: ${script} does more than ldconfig: ${lines}")
        endif()
        file(REMOVE "${path}")
        set(removed TRUE)
    endforeach()
    if(removed)
        execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${deb}"
                        OUTPUT_QUIET RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dpkg-deb --build failed on ${deb}")
        endif()
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()
