// The real browser on hostile field text: each attack a row. The PDF holds only the
// page's own text, nothing the markup names is reached (a listener stands ready for it
// on the loopback of a network of the test's own), and under strace no socket but a Unix
// one is ever made by the browser or anything it starts, its own background traffic
// included (its attempts, refused, are expected). Native only; as root too (a test of its
// own in the root run, scripts/run-tests).

#include <gtest/gtest.h>

#ifndef _WIN32

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "pdf/FindBrowser.h"
#include "pdf/PdfWriter.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FindProgram.h"
#include "platform/rtl/StringTextOutput.h"
#include "support/StandIn.h"
#include "support/TempDir.h"
#include "support/TypicalFields.h"
#include "titlepage/TitlePage.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::TypicalFields;
using testing_support::WriteBytes;

constexpr const char kSecret[] = "SECRETTEXT42";
constexpr const char kScriptRan[] = "SCRIPTRAN42";

struct Attack {
  const char* name;
  // The markup, with FILE for the private file's URL and HOST for the listener's
  // "127.0.0.1:port".
  std::string markup;
};

std::string Filled(std::string markup, const std::string& file, const std::string& host) {
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"FILE", file}, {"HOST", host}}) {
    for (std::size_t at = markup.find(from); at != std::string::npos; at = markup.find(from, at))
      markup.replace(at, from.size(), to);
  }
  return markup;
}

// A network of the child's own with only its loopback up: as root a network namespace,
// as anyone else one inside a user namespace that maps only the user. False when the
// machine allows neither.
bool OwnNetwork(std::string& why) {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  if (user == 0) {
    if (::unshare(CLONE_NEWNET) != 0) return why = std::strerror(errno), false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return why = std::strerror(errno), false;
    const auto put = [](const char* file, const std::string& text) {
      std::ofstream out(file);
      out << text;
      return static_cast<bool>(out.flush());
    };
    if (!put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") ||
        !put("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1"))
      return why = "cannot map the user", false;
  }
  const int control = ::socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  const bool up = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &request) == 0 &&
                  (request.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &request) == 0);
  if (control >= 0) ::close(control);
  if (!up) why = "cannot bring up the loopback";
  return up;
}

class SealedBrowser : public testing::TestWithParam<Attack> {};

TEST_P(SealedBrowser, ReachesNothingOutsideThePageAndConnectsNowhere) {
  const std::optional<std::string> browser = FindBrowser(SystemBrowserPlaces());
  ASSERT_TRUE(browser) << "no Chromium-family browser installed";
  const std::optional<std::string> strace = FindProgram("strace");
  ASSERT_TRUE(strace) << "strace is not installed (scripts/install-deps)";
  const bool root = ::geteuid() == 0;

  // As root the browser runs as the system's unprivileged user: what it must be able to
  // enter is opened to everyone, the secret file included, so that only the seal keeps
  // it out.
  TempDir folder;
  TempDir home;
  fs::permissions(folder.path(), fs::perms::all);
  const ScopedEnvironment ownHome("HOME", home.path().string());
  const ScopedEnvironment ownTemporary("TMPDIR", folder.path().string());
  const std::string secret = folder.file("private.txt");
  WriteBytes(secret, kSecret);
  fs::permissions(secret,
                  root ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                       : fs::perms::owner_read);
  // A file per process, so that no call is split across lines.
  const std::string trace = folder.file("sockets");
  const std::string wrapper = folder.file("browser-under-strace");
  WriteBytes(wrapper, "#!/bin/sh\nexec '" + *strace + "' -ff -qq -e trace=socket -o '" + trace +
                          "' '" + *browser + "' \"$@\"\n");
  fs::permissions(wrapper, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  const std::string target = folder.file("attack.pdf");
  const std::string result = folder.file("result.txt");

  // The child makes the PDF in a network of its own, with a listener on its loopback.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ofstream out(result);
    std::string why;
    if (!OwnNetwork(why)) {
      out << "skip " << why << "\n";
      ::_exit(0);
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      out << "skip no listener: " << std::strerror(errno) << "\n";
      ::_exit(0);
    }
    const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    TTitlePageFields fields = TypicalFields();
    fields.WorkName = "Отчёт " + Filled(GetParam().markup, "file://" + secret, host);
    StringTextOutput document;
    WriteTitlePage(fields, document);
    PdfOptions options;
    options.browser = wrapper;
    try {
      WritePdf(document.Bytes(), target, options);
      out << "made\n";
    } catch (const Exception& e) {
      out << "failed " << e.Message() << "\n";
    }
    int reached = 0;
    while (::accept(listener, nullptr, nullptr) >= 0) ++reached;
    out << "reached " << reached << "\n";
    out.flush();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string said = ReadBytes(result);
  if (said.rfind("skip ", 0) == 0) GTEST_SKIP() << "no network of the test's own here: " << said;
  ASSERT_NE(said.find("made\n"), std::string::npos) << said;
  EXPECT_NE(said.find("reached 0\n"), std::string::npos) << "the listener was reached: " << said;

  TempDir scratch;
  const std::string text = scratch.file("text.txt");
  const std::string command = "pdftotext '" + target + "' '" + text + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string shown = ReadBytes(text);
  EXPECT_EQ(shown.find(kSecret), std::string::npos) << "the private file is in the PDF";
  EXPECT_EQ(shown.find(kScriptRan), std::string::npos) << "a script ran";
  // The page itself, not something it navigated to.
  EXPECT_NE(shown.find("Министерство образования"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Москва"), std::string::npos) << shown;

  std::size_t calls = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    if (entry.path().filename().string().rfind("sockets.", 0) != 0) continue;
    const std::string calls_of_one = ReadBytes(entry.path().string());
    std::size_t at = 0;
    for (std::size_t end; (end = calls_of_one.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string call = calls_of_one.substr(at, end - at);
      if (call.rfind("socket(", 0) != 0) continue;
      ++calls;
      const bool local = call.rfind("socket(AF_UNIX,", 0) == 0;
      EXPECT_TRUE(local || call.find(") = -1 EAFNOSUPPORT") != std::string::npos)
          << "a socket that is not a Unix one was made: " << call;
    }
  }
  EXPECT_GT(calls, 0u) << "strace saw no socket call at all";
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, SealedBrowser,
    testing::Values(
        Attack{"FileFrame", "<iframe src=\"FILE\" width=400 height=100></iframe>"},
        Attack{"FileObject", "<object data=\"FILE\" type=\"text/plain\" width=400></object>"},
        Attack{"FileEmbed", "<embed src=\"FILE\" type=\"text/plain\" width=400>"},
        Attack{"ScriptNavigation", "<script>location=\"FILE\"</script>"},
        Attack{"ScriptWriting",
               std::string("<script>document.write(\"") + kScriptRan + "\")</script>"},
        Attack{"MetaRefresh", "<meta http-equiv=\"Refresh\" content=\"0; url=FILE\">"},
        Attack{"MetaRefreshUnquoted", "<META HTTP-EQUIV=refresh CONTENT=\"0;url=FILE\">"},
        Attack{"BaseThenRelative", "<base href=\"FILE\"><iframe src=\"\"></iframe>"},
        Attack{"Image", "<img src=\"http://HOST/image.png\">"},
        Attack{"StyleSheet", "<link rel=\"stylesheet\" href=\"http://HOST/sheet.css\">"},
        Attack{"StyleImport", "<style>@import url(http://HOST/import.css);</style>"},
        Attack{"CssUrl", "<span style=\"background:url(http://HOST/back.png)\">x</span>"},
        Attack{"Fetch", "<script>fetch(\"http://HOST/fetch\")</script>"},
        Attack{"Frame", "<iframe src=\"http://HOST/frame\"></iframe>"},
        Attack{"Preconnect", "<link rel=\"preconnect\" href=\"http://HOST\">"},
        // A quote that a scanner of the markup would read as opening an attribute: the
        // browser reads a comment, or a title's text.
        Attack{"RefreshHiddenByAComment",
               "<!-- <x a=' --><meta http-equiv=\"refresh\" content=\"0;url=FILE\"><!-- ' -->"},
        Attack{
            "RefreshHiddenByATitle",
            "<title>'</title><meta http-equiv=\"refresh\" content=\"0;url=FILE\"><title>'</title>"},
        Attack{"RefreshAfterOneSecond", "<meta http-equiv=\"refresh\" content=\"1;url=FILE\">"},
        Attack{"RefreshToTheNetwork",
               "<meta http-equiv=\"refresh\" content=\"0;url=http://HOST/refresh\">"},
        Attack{"RefreshInASrcdocFrame",
               "<iframe srcdoc=\"<meta http-equiv='refresh' content='0;url=FILE'>\"></iframe>"},
        Attack{"SvgImage", "<svg><image href=\"http://HOST/svg.png\" width=9 height=9/></svg>"},
        Attack{"SvgUse", "<svg><use href=\"http://HOST/use.svg#a\"/></svg>"},
        Attack{"SvgFeImage",
               "<svg><filter id=f><feImage href=\"http://HOST/fe.png\"/></filter>"
               "<rect filter=\"url(#f)\" width=9 height=9/></svg>"},
        Attack{"Srcset", "<img srcset=\"http://HOST/set.png 1x\">"},
        Attack{"Icon", "<link rel=\"icon\" href=\"http://HOST/icon.png\">"},
        Attack{"Prefetch", "<link rel=\"prefetch\" href=\"http://HOST/next\">"},
        Attack{"Manifest", "<link rel=\"manifest\" href=\"http://HOST/manifest.json\">"},
        Attack{"FontFace",
               "<style>@font-face{font-family:z;src:url(http://HOST/font.woff)}"
               "span{font-family:z}</style><span>z</span>"},
        Attack{"DataFrame",
               std::string("<iframe src=\"data:text/html,<p>") + kScriptRan + "</p>\"></iframe>"},
        Attack{"BlobNavigation", std::string("<script>location=URL.createObjectURL(new Blob([\"") +
                                     kScriptRan + "\"],{type:\"text/html\"}))</script>"},
        Attack{"Ping", "<a ping=\"http://HOST/ping\" href=\"http://HOST/a\">ссылка</a>"},
        Attack{"Form",
               "<form action=\"http://HOST/form\" method=post><input name=a value=b></form>"
               "<script>document.forms[0].submit()</script>"}),
    [](const auto& row) { return row.param.name; });

}  // namespace

#endif
