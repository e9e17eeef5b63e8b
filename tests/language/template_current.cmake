# The committed po/barrels.pot is the one xgettext writes from the sources today (its creation date
# aside): a text marked, changed or moved without `cmake --build <build> --target barrels_pot`
# fails here. Takes pot.cmake's variables; OUTPUT is where the fresh template goes.
include(${SOURCE_DIR}/po/pot.cmake)
file(READ ${SOURCE_DIR}/po/barrels.pot committed)
file(READ ${OUTPUT} fresh)
foreach(text committed fresh)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" ${text} "${${text}}")
endforeach()
if(NOT committed STREQUAL fresh)
  execute_process(COMMAND diff -u ${SOURCE_DIR}/po/barrels.pot ${OUTPUT})
  message(FATAL_ERROR "po/barrels.pot differs from the sources' texts: cmake --build <build> --target barrels_pot, "
                      "then msgmerge each catalogue (README: Adding a language)")
endif()
