# The tests of the Windows build run under Wine: one private prefix per
# build folder, whose server runs from the first test to the last (CTest
# fixtures; a subset run with -R gets them too).
set(wine_session ${PROJECT_SOURCE_DIR}/tests/e2e/support/wine-session)
set(wine_dir ${CMAKE_BINARY_DIR}/wine)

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
set_tests_properties(e2e_test_window_wine e2e_test_double_start PROPERTIES RESOURCE_LOCK wine_desktop)
# Its key state is one for all of them too, and an Escape that the window
# test releases after its program has ended stays down in it for the rest
# of the session: the tests of varulo-host's replay and offset, which poll
# the system's key state, run before it.
set_tests_properties(e2e_test_window_wine PROPERTIES DEPENDS
                     "e2e_test_accuracy;e2e_test_replay;e2e_test_save_faults")
