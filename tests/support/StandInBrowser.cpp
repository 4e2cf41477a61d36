// A stand-in for a Chromium-family browser, for the PDF writer's tests on any machine: it
// speaks the DevTools protocol on the pipe a browser started with --remote-debugging-pipe
// has (POSIX: it reads descriptor 3 and writes 4; Windows: the two handles named by
// --remote-debugging-io-pipes=R,W), records how it was started and does what
// ZORBAL_STANDIN says.
//
//   ZORBAL_STANDIN_RECORD  a file: one line per argument as this program received it
//                          ("arg <text>"), on Windows first the raw command line
//                          ("line <text>"), then "pid <n>" (and on POSIX "uid <n>"), and a
//                          line "page" for every page it was served; the last page it was
//                          served is copied to the same name with ".page" added.
//   ZORBAL_STANDIN         pdf (the default): a browser that prints every page it is
//                          served as a small whole PDF
//                          fail:N     "stand-in: printing failed" on stderr, exit N
//                          nothing    exit 0 at once
//                          garbage    prints what is not a PDF
//                          truncated  prints the first half of the PDF
//                          elsewhere  the page is at another address when it is printed
//                          refuse     printToPDF answers with an error
//                          crash      ends by SIGKILL (POSIX; exit 70 on Windows) when asked
//                                     to print
//                          hang       reads commands, answers none, for two minutes
//                          network    (POSIX) as pdf once no socket but a Unix one can be
//                                     made (each other family refused with EAFNOSUPPORT);
//                                     exit 3 otherwise
//                          replay     plays ZORBAL_STANDIN_TRANSCRIPT back: each "> " line is
//                                     what the client must send next (compared as JSON),
//                                     each "< " line is sent to it; a message that differs is
//                                     named on stderr, exit 9
//                          attack     (POSIX) as pdf, and a process of its own user keeps, until
//                                     it is ended, planting links to each file that
//                                     ZORBAL_STANDIN_VICTIMS names (":" between them) at
//                                     every name it sees in the folders it can reach, and
//                                     renaming whatever it can rename there
//                          record     (POSIX) runs the browser ZORBAL_STANDIN_BROWSER with the
//                                     same arguments and relays the pipe both ways, writing the
//                                     transcript to ZORBAL_STANDIN_TRANSCRIPT

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "pdf/Base64.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>
#else
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Json = nlohmann::json;

#ifdef _WIN32
std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}
std::wstring Wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(size > 0 ? size - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
  return out;
}
std::string Environment(const char* name) {
  wchar_t value[4096] = {};
  return GetEnvironmentVariableW(Wide(name).c_str(), value, 4096) > 0 ? Utf8(value) : std::string();
}
std::filesystem::path PathOf(const std::string& path) { return std::filesystem::path(Wide(path)); }
#else
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
std::filesystem::path PathOf(const std::string& path) { return std::filesystem::path(path); }
#endif

// The pipe to the client: NUL-ended messages both ways.
class Pipe {
 public:
  explicit Pipe(const std::vector<std::string>& arguments) {
#ifdef _WIN32
    for (const std::string& a : arguments) {
      const std::string prefix = "--remote-debugging-io-pipes=";
      if (a.rfind(prefix, 0) != 0) continue;
      const std::string values = a.substr(prefix.size());
      in_ = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(values)));
      out_ = reinterpret_cast<HANDLE>(
          static_cast<std::uintptr_t>(std::stoull(values.substr(values.find(',') + 1))));
    }
#else
    (void)arguments;
#endif
  }
  // The next message; none once the client has closed its end.
  std::optional<std::string> Read() {
    for (;;) {
      if (const std::size_t end = buffer_.find('\0'); end != std::string::npos) {
        std::string message = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return message;
      }
      char chunk[65536];
#ifdef _WIN32
      DWORD got = 0;
      if (!ReadFile(in_, chunk, sizeof chunk, &got, nullptr) || got == 0) return std::nullopt;
#else
      const ssize_t got = ::read(3, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return std::nullopt;
#endif
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }
  void Write(const std::string& message) {
    std::string bytes = message;
    bytes.push_back('\0');
#ifdef _WIN32
    DWORD wrote = 0;
    WriteFile(out_, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
#else
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t wrote = ::write(4, bytes.data() + at, bytes.size() - at);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return;
      at += static_cast<std::size_t>(wrote);
    }
#endif
  }
  void Send(const Json& message) { Write(message.dump()); }

 private:
#ifdef _WIN32
  HANDLE in_ = nullptr;
  HANDLE out_ = nullptr;
#endif
  std::string buffer_;
};

// A whole PDF in the smallest form: one object, its table, the trailer, and startxref
// pointing at the table.
std::string SmallPdf() {
  std::string pdf = "%PDF-1.4\n% stand-in\n";
  const std::size_t object = pdf.size();
  pdf += "1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  const std::size_t table = pdf.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
  pdf += "xref\n0 2\n0000000000 65535 f \n" + std::string(entry) +
         "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return pdf;
}

[[noreturn]] void Crash() {
#ifdef _WIN32
  ExitProcess(70);
#else
  ::raise(SIGKILL);
  std::_Exit(70);
#endif
}

// A browser in miniature: it answers what the PDF writer asks, in the order a real one
// does, and prints whatever page it was served as a small PDF.
int Print(Pipe& pipe, const std::string& mode, const std::string& record) {
  int made = 0;
  const auto name = [&](const char* kind) { return kind + std::to_string(++made); };
  std::string pdf = SmallPdf();
  if (mode == "garbage") pdf = "not a PDF\n";
  if (mode == "truncated") pdf.resize(pdf.size() / 2);
  std::string address;
  std::string loader;
  std::size_t sent = 0;
  while (const std::optional<std::string> text = pipe.Read()) {
    const Json command = Json::parse(*text, nullptr, false);
    if (!command.is_object()) return 8;
    const std::string method = command.value("method", "");
    const Json& params = command.contains("params") ? command["params"] : Json::object();
    Json reply = {{"id", command.value("id", 0)}, {"result", Json::object()}};
    if (command.contains("sessionId")) reply["sessionId"] = command["sessionId"];
    Json& result = reply["result"];
    const std::string session = command.value("sessionId", "");
    if (method == "Target.getTargets") {
      result["targetInfos"] =
          Json::array({{{"targetId", "FIRST"}, {"type", "page"}, {"url", "about:blank"}}});
    } else if (method == "Target.createBrowserContext") {
      result["browserContextId"] = name("CONTEXT");
    } else if (method == "Target.createTarget") {
      result["targetId"] = name("TARGET");
    } else if (method == "Target.attachToTarget") {
      result["sessionId"] = "SESSION-" + params.value("targetId", "");
    } else if (method == "Page.navigate") {
      // The navigation's request, stopped on its way, then the client's answer to it.
      const std::string target = session.substr(session.find('-') + 1);
      const std::string request = name("REQUEST");
      pipe.Send({{"method", "Fetch.requestPaused"},
                 {"sessionId", session},
                 {"params",
                  {{"requestId", request},
                   {"request", {{"url", params.value("url", "")}, {"method", "GET"}}},
                   {"frameId", target},
                   {"resourceType", "Document"}}}});
      const std::optional<std::string> answerText = pipe.Read();
      if (!answerText) return 0;
      const Json answer = Json::parse(*answerText, nullptr, false);
      if (answer.value("method", "") == "Fetch.fulfillRequest") {
        const std::optional<std::string> page =
            Base64Decoded(answer["params"].value("body", std::string()));
        if (!record.empty()) {
          std::ofstream(PathOf(record), std::ios::app | std::ios::binary) << "page\n";
          std::ofstream(PathOf(record + ".page"), std::ios::binary) << page.value_or("");
        }
        address = mode == "elsewhere" ? "https://elsewhere.invalid/" : params.value("url", "");
      }
      pipe.Send(
          {{"id", answer.value("id", 0)}, {"sessionId", session}, {"result", Json::object()}});
      loader = name("LOADER");
      result["frameId"] = target;
      result["loaderId"] = loader;
      pipe.Send(reply);
      pipe.Send({{"method", "Page.loadEventFired"},
                 {"sessionId", session},
                 {"params", {{"timestamp", 1}}}});
      continue;
    } else if (method == "Page.getFrameTree") {
      result["frameTree"] = {{"frame", {{"id", "FRAME"}, {"url", address}, {"loaderId", loader}}}};
    } else if (method == "Page.printToPDF") {
      if (mode == "crash") Crash();
      if (mode == "refuse") {
        reply.erase("result");
        reply["error"] = {{"code", -32000}, {"message", "Printing failed"}};
      } else {
        result["stream"] = name("STREAM");
        sent = 0;
      }
    } else if (method == "IO.read") {
      // In two pieces, as a longer PDF comes.
      const std::size_t piece = std::min(pdf.size() - sent, pdf.size() / 2 + 1);
      result["data"] = Base64Encoded(pdf.substr(sent, piece));
      result["base64Encoded"] = true;
      sent += piece;
      result["eof"] = sent >= pdf.size();
    } else if (method == "Browser.close") {
      pipe.Send(reply);
      return 0;
    }
    pipe.Send(reply);
  }
  return 0;
}

// Plays a transcript back, and checks that the client says what it said then.
int Replay(Pipe& pipe, const std::string& transcript) {
  std::ifstream in(PathOf(transcript), std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "stand-in: no transcript at %s\n", transcript.c_str());
    return 9;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("< ", 0) == 0) {
      pipe.Write(line.substr(2));
      continue;
    }
    if (line.rfind("> ", 0) != 0) continue;
    ++number;
    const std::optional<std::string> said = pipe.Read();
    const Json expected = Json::parse(line.substr(2), nullptr, false);
    const Json got = said ? Json::parse(*said, nullptr, false) : Json();
    // A value that is not JSON compares as neither equal nor unequal: not a match.
    if (!said || expected.is_discarded() || got.is_discarded() || !(got == expected)) {
      std::fprintf(stderr,
                   "stand-in: message %d does not match the transcript: expected %.300s, got "
                   "%.300s\n",
                   number, line.substr(2).c_str(), said ? said->c_str() : "the end of the pipe");
      return 9;
    }
  }
  // What the client still says (a close) needs no answer.
  while (pipe.Read()) {
  }
  return 0;
}

#ifndef _WIN32
// The attacker: a child that leaves the process group, as a browser's helper could, and
// goes on for as long as it is let (ten seconds at most).
void Attack(const std::vector<std::string>& arguments, const std::string& victims) {
  std::vector<std::string> targets;
  for (std::size_t at = 0; at <= victims.size();) {
    const std::size_t end = std::min(victims.find(':', at), victims.size());
    if (end > at) targets.push_back(victims.substr(at, end - at));
    at = end + 1;
  }
  std::filesystem::path profile;
  for (const std::string& a : arguments)
    if (a.rfind("--user-data-dir=", 0) == 0) profile = a.substr(16);
  if (::fork() != 0) return;
  ::setsid();
  const std::filesystem::path own = profile.parent_path();
  const std::vector<std::filesystem::path> folders = {
      own, own / "tmp", profile, own.parent_path(), "/tmp", "/var/tmp", "/dev/shm"};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    const std::string& victim = targets.empty()
                                    ? std::string("/etc/passwd")
                                    : targets[static_cast<std::size_t>(round) % targets.size()];
    for (const std::filesystem::path& folder : folders) {
      std::error_code error;
      std::vector<std::string> names = {"held", "browser", "tmp", "profile", "page.html"};
      for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
      for (const std::string& name : names) {
        const std::filesystem::path at = folder / name;
        // Only what is this user's to move: in the shared folders, its own entries.
        struct stat info {};
        if (::lstat(at.c_str(), &info) == 0 && info.st_uid != ::getuid()) continue;
        ::rename(at.c_str(), (at.string() + ".moved").c_str());
        ::symlink(victim.c_str(), at.c_str());
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::_Exit(0);
}

// Between the client and a real browser: every message both ways, in the order it went.
int Record(const std::vector<std::string>& arguments, const std::string& browser,
           const std::string& transcript) {
  int toBrowser[2], fromBrowser[2];
  if (::pipe(toBrowser) != 0 || ::pipe(fromBrowser) != 0) return 10;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(toBrowser[0], 3);
    ::dup2(fromBrowser[1], 4);
    for (const int end : {toBrowser[0], toBrowser[1], fromBrowser[0], fromBrowser[1]})
      if (end > 4) ::close(end);
    std::vector<std::string> own = arguments;
    own[0] = browser;
    std::vector<char*> argv;
    for (std::string& a : own) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(browser.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(toBrowser[0]);
  ::close(fromBrowser[1]);
  std::ofstream out(transcript, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "stand-in: cannot write the transcript at %s\n", transcript.c_str());
    ::kill(child, SIGKILL);
    return 10;
  }
  std::string fromClient, fromReal;
  const auto pass = [&](std::string& buffer, int to, const char* mark) {
    for (std::size_t end; (end = buffer.find('\0')) != std::string::npos;) {
      out << mark << buffer.substr(0, end) << '\n';
      out.flush();
      const std::string message = buffer.substr(0, end + 1);
      for (std::size_t at = 0; at < message.size();) {
        const ssize_t wrote = ::write(to, message.data() + at, message.size() - at);
        if (wrote <= 0) return false;
        at += static_cast<std::size_t>(wrote);
      }
      buffer.erase(0, end + 1);
    }
    return true;
  };
  bool clientOpen = true;
  for (;;) {
    pollfd ends[2] = {{clientOpen ? 3 : -1, POLLIN, 0}, {fromBrowser[0], POLLIN, 0}};
    if (::poll(ends, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    char chunk[65536];
    if (ends[0].revents) {
      const ssize_t got = ::read(3, chunk, sizeof chunk);
      if (got <= 0) {
        clientOpen = false;
        ::close(toBrowser[1]);
      } else {
        fromClient.append(chunk, static_cast<std::size_t>(got));
        pass(fromClient, toBrowser[1], "> ");
      }
    }
    if (ends[1].revents) {
      const ssize_t got = ::read(fromBrowser[0], chunk, sizeof chunk);
      if (got <= 0) break;
      fromReal.append(chunk, static_cast<std::size_t>(got));
      if (!pass(fromReal, 4, "< ")) break;
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

}  // namespace

int main() {
  std::vector<std::string> arguments;
#ifdef _WIN32
  int count = 0;
  wchar_t** parsed = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(parsed[i]));
  LocalFree(parsed);
  const long pid = static_cast<long>(GetCurrentProcessId());
#else
  // Read back from /proc, so that this program's main keeps the one form both platforms share.
  std::ifstream self("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  while (std::getline(self, argument, '\0')) arguments.push_back(argument);
  const long pid = static_cast<long>(::getpid());
  // A client that has gone must not end this program by SIGPIPE before it says so.
  ::signal(SIGPIPE, SIG_IGN);
#endif
  std::string mode = Environment("ZORBAL_STANDIN");
  if (mode.empty()) mode = "pdf";
  const std::string record = Environment("ZORBAL_STANDIN_RECORD");

  if (!record.empty()) {
    std::ofstream out(PathOf(record), std::ios::binary);
#ifdef _WIN32
    out << "line " << Utf8(GetCommandLineW()) << '\n';
#endif
    for (const std::string& a : arguments) out << "arg " << a << '\n';
    out << "pid " << pid << '\n';
#ifndef _WIN32
    out << "uid " << ::getuid() << '\n';
#endif
  }

#ifndef _WIN32
  if (mode == "network") {
    for (const int family : {AF_INET, AF_INET6, AF_NETLINK, AF_PACKET, AF_VSOCK}) {
      const int fd = ::socket(family, SOCK_STREAM, 0);
      if (fd >= 0 || errno != EAFNOSUPPORT) return 3;
    }
    const int local = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (local < 0) return 3;
    ::close(local);
    mode = "pdf";
  }
  if (mode == "attack") {
    Attack(arguments, Environment("ZORBAL_STANDIN_VICTIMS"));
    mode = "pdf";
  }
  if (mode == "record")
    return Record(arguments, Environment("ZORBAL_STANDIN_BROWSER"),
                  Environment("ZORBAL_STANDIN_TRANSCRIPT"));
#endif
  Pipe pipe(arguments);
  if (mode == "hang") {
    std::this_thread::sleep_for(std::chrono::minutes(2));
    return 0;
  }
  if (mode.rfind("fail:", 0) == 0) {
    std::fputs("stand-in: printing failed\n", stderr);
    return std::atoi(mode.c_str() + 5);
  }
  if (mode == "nothing") return 0;
  if (mode == "replay") return Replay(pipe, Environment("ZORBAL_STANDIN_TRANSCRIPT"));
  return Print(pipe, mode, record);
}
