# The tests of the Windows build run under Wine: one private prefix per
# build folder, whose server runs from the first test to the last (CTest
# fixtures; a subset run with -R gets them too).
set(wine_session ${PROJECT_SOURCE_DIR}/tests/e2e/support/wine-session)
set(wine_dir ${PROJECT_BINARY_DIR}/wine)

get_property(wine_tests DIRECTORY PROPERTY TESTS)

add_test(NAME wine_session_start COMMAND sh ${wine_session} start ${wine_dir})
add_test(NAME wine_session_stop COMMAND sh ${wine_session} stop ${wine_dir})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

foreach(test ${wine_tests})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT WINEPREFIX=${wine_dir}/prefix)
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
endforeach()

# Every program of the prefix shares one Wine desktop, whose foreground
# window is one for all of them, whatever X display each draws on: two
# tests that drive windows at once would take the focus from each other.
set_tests_properties(e2e_test_window_wine e2e_test_double_start e2e_test_user_files
  PROPERTIES RESOURCE_LOCK wine_desktop)

# The asynchronous key state is the Wine desktop's as well: a key that a
# window test presses is down for every program of the prefix, and one that
# polls Escape meanwhile (the host's replay and accuracy, a command built on
# the exchange layer, a generation pass) stops as if its own user had held
# it; and a release that comes after the window has closed reaches no Wine
# window, so the key stays down for the console programs until a Wine window
# takes the focus again. So the window test comes after every other test,
# and the double start after those that poll Escape.
set(before_window_test ${wine_tests})
list(REMOVE_ITEM before_window_test e2e_test_window_wine)
set_tests_properties(e2e_test_window_wine PROPERTIES DEPENDS "${before_window_test}")
set_tests_properties(e2e_test_double_start PROPERTIES DEPENDS
  "e2e_test_accuracy;e2e_test_locale;e2e_test_package;e2e_test_render;e2e_test_replay;e2e_test_save_faults")
