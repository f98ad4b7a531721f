// The notes file of the help book: headings, paragraphs, comments, and the
// faults that must stop the book's build rather than leave a page without
// its text.
#include <gtest/gtest.h>

#include "manual/function_notes.h"

namespace {

TEST(FunctionNotes, HeadingsParagraphsAndComments) {
  std::string error = "stale";
  const auto notes = manual::ReadFunctionNotes(
      "# a comment\n\n## Abs\nThe absolute value\nof every sample.\n\nSecond paragraph.\n\n"
      "## Add   \r\nAdds two signals.\n# not part of the note\n",
      &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes.at("Abs"), "The absolute value of every sample.\nSecond paragraph.");
  EXPECT_EQ(notes.at("Add"), "Adds two signals.");
}

TEST(FunctionNotes, MalformedFilesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"stray text\n## Abs\nx\n", "line 1: text before the first heading"},
      {"## Abs\nx\n## Abs\ny\n", "line 3: Abs has two notes"},
      {"## Abs\n\n## Add\nx\n", "line 3: the note of Abs is empty"},
      {"## Abs\nx\n## Add\n", "line 3: the note of Add is empty"},
      {"## \nx\n", "line 1: a heading without a name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(manual::ReadFunctionNotes(c.text, &error).empty()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
