// A stand-in for a Chromium-family browser, for the PDF writer's tests on any machine:
// it records how it was started and does what ZORBAL_STANDIN says.
//
//   ZORBAL_STANDIN_RECORD  a file: one line per argument as this program received it
//                          ("arg <text>"), on Windows first the raw command line
//                          ("line <text>"), then "pid <n>" (and on POSIX "uid <n>"); the page it was given is
//                          copied to the same name with ".page" added.
//   ZORBAL_STANDIN         pdf (the default): a small whole PDF at --print-to-pdf=PATH, exit 0
//                          fail:N             "stand-in: printing failed" on stderr, exit N
//                          nothing            exit 0, writing nothing
//                          garbage            a file that is not a PDF, exit 0
//                          truncated          the first half of the PDF, exit 0 (a full disk)
//                          fifo               (POSIX) a FIFO at the output and at its log, exit 0
//                          link               a symbolic link at the output, to a whole PDF
//                          full               (POSIX) fills the output's file system first, then
//                                             writes what fits of the PDF, exit 0
//                          hang               sleeps for two minutes
//                          network            (POSIX) exit 0 when no IPv4 or IPv6 socket can be
//                                             made, 3 when one can

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// shellapi.h builds on the types of windows.h.
#include <shellapi.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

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
std::string Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  return GetEnvironmentVariableW(name, value, 1024) > 0 ? Utf8(value) : std::string();
}
std::ofstream Create(const std::string& path) {
  return std::ofstream(std::filesystem::path(Wide(path)), std::ios::binary);
}
std::ifstream Open(const std::string& path) {
  return std::ifstream(std::filesystem::path(Wide(path)), std::ios::binary);
}
#else
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
std::ofstream Create(const std::string& path) { return std::ofstream(path, std::ios::binary); }
std::ifstream Open(const std::string& path) { return std::ifstream(path, std::ios::binary); }
#endif

// The path of a file: URL.
std::string PathOfUrl(const std::string& url) {
  std::string path;
  for (std::size_t i = 7; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
#ifdef _WIN32
  if (path.size() > 2 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
#endif
  return path;
}

}  // namespace

int main() {
  std::vector<std::string> arguments;
#ifdef _WIN32
  int count = 0;
  wchar_t** parsed = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(parsed[i]));
  LocalFree(parsed);
  const std::string mode = Environment(L"ZORBAL_STANDIN");
  const std::string record = Environment(L"ZORBAL_STANDIN_RECORD");
  const long pid = static_cast<long>(GetCurrentProcessId());
#else
  // Read back from /proc, so that this program's main keeps the one form both platforms share.
  std::ifstream self("/proc/self/cmdline", std::ios::binary);
  std::string argument;
  while (std::getline(self, argument, '\0')) arguments.push_back(argument);
  const std::string mode = Environment("ZORBAL_STANDIN");
  const std::string record = Environment("ZORBAL_STANDIN_RECORD");
  const long pid = static_cast<long>(::getpid());
#endif

  std::string output, page;
  for (const std::string& a : arguments) {
    if (a.rfind("--print-to-pdf=", 0) == 0) output = a.substr(15);
    if (a.rfind("file://", 0) == 0) page = PathOfUrl(a);
  }
  if (!record.empty()) {
    std::ofstream out = Create(record);
#ifdef _WIN32
    out << "line " << Utf8(GetCommandLineW()) << '\n';
#endif
    for (const std::string& a : arguments) out << "arg " << a << '\n';
    out << "pid " << pid << '\n';
#ifndef _WIN32
    out << "uid " << ::getuid() << '\n';
#endif
    if (!page.empty()) {
      std::ifstream in = Open(page);
      Create(record + ".page") << in.rdbuf();
    }
  }

#ifndef _WIN32
  if (mode == "network") {
    for (const int family : {AF_INET, AF_INET6}) {
      const int fd = ::socket(family, SOCK_STREAM, 0);
      if (fd >= 0) return 3;
    }
    return 0;
  }
#endif
  if (mode == "hang") {
    std::this_thread::sleep_for(std::chrono::minutes(2));
    return 0;
  }
  if (mode.rfind("fail:", 0) == 0) {
    std::fputs("stand-in: printing failed\n", stderr);
    return std::atoi(mode.c_str() + 5);
  }
  if (mode == "nothing" || output.empty()) return 0;
  // A whole PDF in the smallest form: one object, its table, the trailer, and startxref
  // pointing at the table.
  std::string pdf = "%PDF-1.4\n% stand-in\n";
  const std::size_t object = pdf.size();
  pdf += "1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  const std::size_t table = pdf.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
  pdf += "xref\n0 2\n0000000000 65535 f \n" + std::string(entry) +
         "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  if (mode == "garbage") pdf = "not a PDF\n";
  if (mode == "truncated") pdf.resize(pdf.size() / 2);
#ifndef _WIN32
  if (mode == "fifo") {
    // The program must neither wait on these nor take them.
    for (const std::string& path :
         {output, output.substr(0, output.rfind('/') + 1) + "browser.log"}) {
      std::remove(path.c_str());
      ::mkfifo(path.c_str(), 0600);
    }
    return 0;
  }
  if (mode == "full") {
    std::ofstream filler(output + ".filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
  }
  if (mode == "link") {
    Create(output + ".real") << pdf;
    return ::symlink((output + ".real").c_str(), output.c_str()) == 0 ? 0 : 1;
  }
#endif
  Create(output) << pdf;
  return 0;
}
