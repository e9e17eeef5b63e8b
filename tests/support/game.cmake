# One Game on the render fixture with scripted devices, shared by the game tests (needs X).
add_library(barrels_test_game STATIC ${CMAKE_CURRENT_LIST_DIR}/GameHarness.cpp)
target_include_directories(barrels_test_game PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(barrels_test_game PUBLIC barrels_game barrels_test_render)
barrels_warnings(barrels_test_game)
# The build's catalogues, for the tests that choose a language.
target_compile_definitions(barrels_test_game PUBLIC BARRELS_LOCALE="${BARRELS_LOCALE_BUILD}/")
add_dependencies(barrels_test_game barrels_catalogues)
