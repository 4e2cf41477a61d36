// The small steps of the PDF writer: the print sheet in the copy, the page's URL, and
// the one line of the browser's output that the user is shown.

#include <gtest/gtest.h>

#include <string>

#include "pdf/BrowserOutput.h"
#include "pdf/FileUrl.h"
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

// A std::string, so that + can join it with the literals in the table below.
const std::string kSheet(kPrintSheet);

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

// The sheet is text for a style element: nothing in it may end that element early.
TEST(PrintSheetText, StartsWithThePageSizeAndStaysInsideItsStyleElement) {
  // Searching backwards from position 0 can match only there, so this is a test for a prefix.
  EXPECT_EQ(kSheet.rfind("@page{size:A4;", 0), 0u);
  EXPECT_EQ(kSheet.find('<'), std::string::npos);
}

class PageUrl : public testing::TestWithParam<Case> {};

TEST_P(PageUrl, IsTheFileUrlWithEveryOtherBytePercentEncoded) {
  EXPECT_EQ(FileUrl(GetParam().in), GetParam().out);
}

// Escaping works on UTF-8 bytes: "м" is two bytes and becomes %D0%BC. An unescaped # or ? would
// start a fragment or a query and cut the path short. A drive path has no leading slash, so it
// gets a third one after "file:", its backslashes are turned and the colon stays. The rows run on
// both platforms, so the form of the path decides, not the system.
INSTANTIATE_TEST_SUITE_P(
    Paths, PageUrl,
    testing::Values(Case{"Posix", "/tmp/zorbal-pdf-Ab1/page.html",
                         "file:///tmp/zorbal-pdf-Ab1/page.html"},
                    Case{"BlanksAndCyrillic", "/tmp/мой отчёт/p#1?.html",
                         "file:///tmp/%D0%BC%D0%BE%D0%B9%20%D0%BE%D1%82%D1%87%D1%91%D1%82/"
                         "p%231%3F.html"},
                    Case{"WindowsDrive", "C:\\Users\\Иван\\Temp\\page.html",
                         "file:///C:/Users/%D0%98%D0%B2%D0%B0%D0%BD/Temp/page.html"}),
    [](const auto& row) { return row.param.name; });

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
