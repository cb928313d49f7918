# Read by ctest after the discovered test cases: the longest of them start first.
set_tests_properties(SoundGenerator.WritesTheSameBytesEveryRun PROPERTIES COST 30)
set_tests_properties(SoundLevels.EverySoundMeetsItsClass PROPERTIES COST 4)
