// The PDF writer's texts. A text that ends in a letter gains its full stop in the error
// box, as every message does; the ones that end in a quotation mark carry their own.

#include "pdf/PdfMessages.h"

#include <cstdio>

#include "platform/rtl/Utf8.h"

namespace pdf_messages {

namespace {

// The leading space lets this follow a finished sentence directly; with nothing said, the message
// simply ends at its own full stop.
std::string Said(const std::string& said) {
  return said.empty() ? std::string() : " Браузер сообщил: «" + Shown(said) + "»";
}

}  // namespace

std::string NoBrowser() {
  return "Для сохранения в PDF нужен браузер Chromium, Google Chrome или Microsoft Edge, "
         "а ни один из них не найден. Установите любой из них, и сохранение в PDF заработает";
}

std::string NoBrowserToPrint() {
  return "Для печати нужен браузер Chromium, Google Chrome или Microsoft Edge, а ни один из них "
         "не найден. Установите любой из них, и печать заработает";
}

std::string NotStarted(const std::string& path, int code) {
  return "Не удалось запустить браузер «" + Shown(path) + "» (код ошибки " + std::to_string(code) +
         ").";
}

std::string Failed(int exitCode, const std::string& said) {
  return "Браузер не смог создать PDF: он завершился с кодом " + std::to_string(exitCode) + "." +
         Said(said);
}

std::string Killed(int signal, const std::string& said) {
  return "Браузер не смог создать PDF: он был прерван сигналом " + std::to_string(signal) + "." +
         Said(said);
}

std::string NothingWritten(const std::string& said) {
  return "Браузер завершился, но не записал PDF." + Said(said);
}

std::string TimedOut(std::chrono::milliseconds limit) {
  // The cast drops the fraction: 1500 ms is told as 1 second, while 999 ms gives 0 and falls back
  // to milliseconds.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  const std::string span =
      seconds > 0 ? std::to_string(seconds) + " с" : std::to_string(limit.count()) + " мс";
  return "Браузер не создал PDF за " + span + " и был остановлен. Файл не сохранён";
}

// PdfPrinter::Print picks this when the bytes start with "%PDF-" but fail IsWholePdf; without that
// start it picks NothingWritten.
std::string Incomplete(const std::string& said) {
  return "Браузер записал неполный PDF, файл не сохранён." + Said(said);
}

std::string NoTemporaryFolder(const std::string& folder, const std::string& reason) {
  return "Во временной папке «" + Shown(folder) + "» не удалось создать рабочую папку для PDF (" +
         Shown(reason) + ")";
}

std::string NoBrowserUser() {
  return "Программа запущена от имени root, а браузер от root без защиты не запускается: не "
         "нашлось свободного идентификатора пользователя, от имени которого он работает";
}

std::string Refused(const std::string& said) { return "Браузер не смог создать PDF." + Said(said); }

std::string NotThePage() { return "Браузер не смог создать PDF: страница ушла со своего адреса"; }

std::string Cancelled() { return "Сохранение в PDF отменено"; }

// Line breaks and tabs are escaped too, so outside text stays on one line of the message.
// Backslashes pass unchanged, so the result is for display and cannot be turned back.
std::string Shown(const std::string& text) {
  std::string shown;
  // No step in the loop header: utf8::Next moves `pos` past each character it decodes.
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t code = utf8::Next(text, pos);
    // Tested on decoded characters, not bytes: the Cyrillic letter А is D0 90 in UTF-8, and its
    // second byte alone would fall in the 0x80 to 0x9F range.
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
      // The highest code escaped is 0x9F, so four digits always suffice: backslash, "u", digits
      // and terminator take 7 of the 8.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
      shown += escaped;
    } else {
      utf8::Append(shown, code);
    }
  }
  return shown;
}

}  // namespace pdf_messages
