// The PDF writer's texts. A text that ends in a letter gains its full stop in the error
// box, as every message does; the ones that end in a quotation mark carry their own.

#include "pdf/PdfMessages.h"

namespace pdf_messages {

namespace {

std::string Said(const std::string& said) {
  return said.empty() ? std::string() : " Браузер сообщил: «" + said + "»";
}

}  // namespace

std::string NoBrowser() {
  return "Для сохранения в PDF нужен браузер Chromium, Google Chrome или Microsoft Edge, "
         "а ни один из них не найден. Установите любой из них, и сохранение в PDF заработает";
}

std::string NotStarted(const std::string& path, int code) {
  return "Не удалось запустить браузер «" + path + "» (код ошибки " + std::to_string(code) + ").";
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
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
  const std::string span =
      seconds > 0 ? std::to_string(seconds) + " с" : std::to_string(limit.count()) + " мс";
  return "Браузер не создал PDF за " + span + " и был остановлен. Файл не сохранён";
}

}  // namespace pdf_messages
