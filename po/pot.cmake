# Writes the template of every text the player reads, po/barrels.pot, to OUTPUT: the sources that
# POTFILES lists, then the desktop entry and the AppStream metadata.
# cmake -DSOURCE_DIR=<project> -DOUTPUT=<file> -DVERSION=<version> -DXGETTEXT=<xgettext> -P po/pot.cmake
file(STRINGS ${SOURCE_DIR}/po/POTFILES sources REGEX "^[^#]")
set(common --from-code=UTF-8 --package-name=barrels --package-version=${VERSION}
    --copyright-holder=The\ Barrels\ developers
    --add-comments=TRANSLATORS: -o ${OUTPUT})
# Three runs, each text kind with its own keywords (the metadata's come with gettext's ITS rules);
# the later ones join the first.
execute_process(COMMAND ${XGETTEXT} ${common} --language=C++ -k_ -kN_ -kNC_:1c,2 -kC_:1c,2 -kP_:1,2
                        ${sources}
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${XGETTEXT} ${common} --join-existing --language=Desktop
                        media/desktop/io.github.barrelsgame.barrels.desktop
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${XGETTEXT} ${common} --join-existing
                        media/desktop/io.github.barrelsgame.barrels.metainfo.xml.in
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
