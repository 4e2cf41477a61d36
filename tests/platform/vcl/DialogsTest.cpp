// The save dialog component: what it proposes, and what it keeps after each answer.

#include <gtest/gtest.h>

#include <string>

#include "TestForm.h"

namespace {

// The count is of copies, not bytes: Repeat("я", 300) is 300 characters in 600 bytes of UTF-8.
// Zero or less gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(SaveDialogTest, ConfirmedAnswerBecomesTheFileName) {
  TestWindow w;
  TSaveDialog& dialog = *w.form->SaveDialog1;
  dialog.FileName = "Курсовая";
  // The answer is queued before Execute, which takes it as the user's choice.
  w.platform.AnswerNextSaveDialog("/home/u/Курсовая.txt");
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "/home/u/Курсовая.txt");

  // ASSERT, not EXPECT: the next line indexes the list, so an empty one must end the test here.
  ASSERT_EQ(w.platform.SaveDialogRequests().size(), 1u);
  const SaveDialogRequest& asked = w.platform.SaveDialogRequests()[0];
  // The request still holds the proposal, though the component's FileName has since become the
  // chosen path.
  EXPECT_EQ(asked.FileName, "Курсовая");
  EXPECT_EQ(asked.DefaultExt, ".txt");
  // The form design lists "Text|*.txt" and "All|*.*" separately; the platform gets them joined by
  // a bar. FilterIndex counts from one, so 2 is "All".
  EXPECT_EQ(asked.Filter, "Text|*.txt|All|*.*");
  EXPECT_EQ(asked.FilterIndex, 2);
}

TEST(SaveDialogTest, CancelKeepsTheFileNameAndReportsNothing) {
  TestWindow w;
  TSaveDialog& dialog = *w.form->SaveDialog1;
  dialog.FileName = "proposal";
  w.platform.CancelNextSaveDialog();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "proposal");
  EXPECT_TRUE(w.platform.ErrorBoxes().empty());
}

// The file-name buffer holds 260 characters as Windows counts them: UTF-16 code units.
TEST(SaveDialogTest, ProposalIsCutTo260CharactersWithoutSplittingOne) {
  struct Case {
    const char* what;
    std::string proposal;
    std::string proposed;
  };
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
  // For the straddling pair, 259 letters and two units make 261; a cut at 260 would leave half a
  // pair, so the whole character goes and 259 remain.
  const Case cases[] = {
      {"empty", "", ""},
      {"exactly 260", Repeat("a", 260), Repeat("a", 260)},
      {"261 ASCII", Repeat("a", 261), Repeat("a", 260)},
      {"300 Cyrillic: 260 characters, 520 bytes", Repeat("я", 300), Repeat("я", 260)},
      {"259 and one Cyrillic", Repeat("a", 259) + "яя", Repeat("a", 259) + "я"},
      {"a pair that would straddle the end", Repeat("a", 259) + smile, Repeat("a", 259)},
      {"a pair that just fits", Repeat("a", 258) + smile + "b", Repeat("a", 258) + smile},
      {"a stray byte counts as one", Repeat("a", 259) + "\xFF" + "b", Repeat("a", 259) + "\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window for each case, so its request list holds this case's request alone.
    TestWindow w;
    w.form->SaveDialog1->FileName = c.proposal;
    // A cancel leaves FileName alone, so the last check can compare it with the uncut proposal.
    w.platform.CancelNextSaveDialog();
    w.form->SaveDialog1->Execute();
    ASSERT_EQ(w.platform.SaveDialogRequests().size(), 1u);
    EXPECT_EQ(w.platform.SaveDialogRequests()[0].FileName, c.proposed);
    EXPECT_EQ(w.form->SaveDialog1->FileName, c.proposal) << "the component keeps the whole text";
  }
}

}  // namespace
