// The real browser on hostile field text: each attack a row. The PDF holds only the
// page's own text, nothing the markup names is reached (a listener stands ready for it
// on the loopback of a network of the test's own), and under strace the browser and
// everything it starts make no IPv4 or IPv6 connect at all, its own background traffic
// included. Native only.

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
  const std::string trace = folder.file("connects.log");
  const std::string wrapper = folder.file("browser-under-strace");
  WriteBytes(wrapper, "#!/bin/sh\nexec '" + *strace + "' -f -qq -e trace=connect -o '" + trace +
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

  const std::string connects = ReadBytes(trace);
  EXPECT_EQ(connects.find("AF_INET"), std::string::npos) << connects;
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
        Attack{"Preconnect", "<link rel=\"preconnect\" href=\"http://HOST\">"}),
    [](const auto& row) { return row.param.name; });

}  // namespace

#endif
