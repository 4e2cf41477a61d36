// The small steps of the PDF writer: the print sheet in the copy, the base64 in which
// the page goes to the browser and the PDF comes back, and the one line of the browser's
// output that the user is shown.

#include <gtest/gtest.h>

#include <string>

#include "pdf/Base64.h"
#include "pdf/BrowserOutput.h"
#include "pdf/PrintSheet.h"

namespace {

// Three table-driven suites share this row type: each passes "in" to one function and compares the
// result with "out" byte for byte. The functions put the print sheet into a document, turn a path
// into a file URL and pick a line from the browser's output. "name" becomes the test's suffix, so
// it must be unique within its table and made of letters and digits. A separate test checks the
// text of the sheet itself.
struct Case {
  const char* name;
  std::string in;
  std::string out;
};

class PrintSheet : public testing::TestWithParam<Case> {};

TEST_P(PrintSheet, GoesFirstIntoTheFirstStyleElementAndChangesNothingElse) {
  EXPECT_EQ(WithPrintSheet(GetParam().in), GetParam().out);
}

const std::string kSheet = PrintSheetCss();

// The sheet goes straight after the tag's closing bracket, ahead of the document's own rules, so
// at equal weight those still win in CSS. With no style element a new one is made right after the
// head tag, or at the very start when there is no head. The last row's bytes are not valid UTF-8
// and must come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Documents, PrintSheet,
    testing::Values(
        Case{"TheTitlePagesOwn", "<HEAD>\r\n<style>\r\n\r\nbody\r\n</style>",
             "<HEAD>\r\n<style>" + kSheet + "\r\n\r\nbody\r\n</style>"},
        Case{"WithAttributesAndInAnyCase", "<STYLE type=\"text/css\">p{}</STYLE><style>",
             "<STYLE type=\"text/css\">" + kSheet + "p{}</STYLE><style>"},
        Case{"NotATagThatMerelyBeginsSo", "<styles><style>x", "<styles><style>" + kSheet + "x"},
        Case{"NoStyleElement", "<html><head><title>t</title></head>",
             "<html><head><style type=\"text/css\">" + kSheet + "</style><title>t</title></head>"},
        Case{"NoHeadEither", "\xCF\xF0\xE8\xE2\xE5\xF2",
             "<style type=\"text/css\">" + kSheet + "</style>\xCF\xF0\xE8\xE2\xE5\xF2"}),
    [](const auto& row) { return row.param.name; });

// The copy that is printed says what it is: the work's name as its title, as text, and its
// language; the document's own title where no name was typed.
TEST(PrintedCopy, TakesTheWorksNameAsItsTitleAndRussianAsItsLanguage) {
  const std::string document =
      "<HTML>\r\n<HEAD>\r\n<TITLE>Zorbal v. 1.3</TITLE>\r\n<style>\r\n</style></HEAD>";
  const std::string sheet = "<style>" + PrintSheetCss();
  EXPECT_EQ(ForPrint(document, ""),
            "<HTML lang=\"ru\">\r\n<HEAD>\r\n<TITLE>Zorbal v. 1.3</TITLE>\r\n" + sheet +
                "\r\n</style></HEAD>");
  // Markup is text here; a letter Windows-1251 lacks is a reference.
  EXPECT_EQ(ForPrint(document, "Отчёт <b>1</b> & Ω"),
            "<HTML lang=\"ru\">\r\n<HEAD>\r\n<TITLE>\xCE\xF2\xF7\xB8\xF2 &lt;b&gt;1&lt;/b&gt; "
            "&amp; &#937;</TITLE>\r\n" +
                sheet + "\r\n</style></HEAD>");
  // Nothing to put it in: the page as WithPrintSheet makes it.
  EXPECT_EQ(ForPrint("<p>без заголовка", "Отчёт"), WithPrintSheet("<p>без заголовка"));
}

// The sheet is text for a style element: nothing in it may end that element early.
TEST(PrintSheetText, StartsWithThePageSizeAndStaysInsideItsStyleElement) {
  // Searching backwards from position 0 can match only there, so this is a test for a prefix.
  EXPECT_EQ(kSheet.rfind("@page{size:A4;", 0), 0u);
  EXPECT_EQ(kSheet.find('<'), std::string::npos);
}

class Base64 : public testing::TestWithParam<Case> {};

// RFC 4648's own examples, and every byte value.
TEST_P(Base64, EncodesAsTheRfcSaysAndDecodesBack) {
  EXPECT_EQ(Base64Encoded(GetParam().in), GetParam().out);
  EXPECT_EQ(Base64Decoded(GetParam().out), GetParam().in);
}

std::string EveryByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Base64,
    testing::Values(Case{"Empty", "", ""}, Case{"One", "f", "Zg=="}, Case{"Two", "fo", "Zm8="},
                    Case{"Three", "foo", "Zm9v"}, Case{"Six", "foobar", "Zm9vYmFy"},
                    Case{"EveryByte", EveryByte(),
                         "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v"
                         "MDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5f"
                         "YGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6P"
                         "kJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/"
                         "wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v"
                         "8PHy8/T19vf4+fr7/P3+/w=="}),
    [](const auto& row) { return row.param.name; });

TEST(Base64Text, ThatIsNotBase64DecodesToNothing) {
  for (const char* text : {"Zm9", "Zm=v", "Zm9v!A==", "=Zm9", "Zg===", "Z m9"})
    EXPECT_FALSE(Base64Decoded(text)) << text;
}

class BrowserSaid : public testing::TestWithParam<Case> {};

TEST_P(BrowserSaid, IsTheFirstLineThatSaysSomething) {
  EXPECT_EQ(FirstSayingLine(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, BrowserSaid,
    testing::Values(
        Case{"Plain", "stand-in: printing failed\r\nmore\n", "stand-in: printing failed"},
        Case{"ChromiumsPrefixTakenOffAndTheNoiseSkipped",
             "/usr/bin/chromium: 9: [: 25272991744: unexpected operator\n"
             "[1:2:1222/061753.650457:ERROR:dbus/bus.cc:405] Failed to connect to the bus: x\n"
             "[1:1:1222/061753.875299:ERROR:dbus/object_proxy.cc:572] Failed to call method: "
             "org.freedesktop.DBus.NameHasOwner: y\n"
             "[3:3:1222/061754.400218:ERROR:content/browser/zygote_host/zygote_host_impl_linux.cc:"
             "103] Running as root without --no-sandbox is not supported.\n",
             "Running as root without --no-sandbox is not supported."},
        Case{"Nothing", "\n\n", ""},
        Case{"NotUtf8AndControls", "bad \xFF byte\tand tab \x1B]0;title\x07",
             "bad ? byte\\u0009and tab \\u001B]0;title\\u0007"},
        Case{"Long", std::string(300, 'x'), std::string(200, 'x') + "…"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
