// Captures the runtime errors reported while it lives, for tests that check messages.
//
// Errors are shown, never thrown, while a capture exists (reportOnly), so a conversion
// or operator that reports carries on and gives its default, as it does in a game whose
// errors are only shown. The handler hands observers the whole report (a header naming
// the event and object, the message, and the innermost trace frame); `messages()` keeps
// just the message of each, which is what tests compare with the exact texts.
#pragma once

#include <string>
#include <vector>

#include "runner/script/error_handler.h"

class ErrorCapture {
 public:
  ErrorCapture() : saved_(RuntimeError_Settings()) {
    RuntimeError_Settings().reportOnly = true;
    RuntimeError_SetObserver(&ErrorCapture::Observe, this);
  }
  ~ErrorCapture() {
    RuntimeError_SetObserver(nullptr, nullptr);
    RuntimeError_Settings() = saved_;
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<std::string>& reports() const { return reports_; }
  bool empty() const { return messages_.empty(); }
  void clear() {
    messages_.clear();
    reports_.clear();
  }
  // The one message reported, or a note saying how many there were (for readable failures).
  std::string only() const {
    if (messages_.size() == 1) return messages_[0];
    return "<" + std::to_string(messages_.size()) + " messages>";
  }

  // The message inside a report: after the header line "... for object <name>:" and
  // before the closing newline or the "at <frame>" line.
  static std::string MessageOf(const std::string& report) {
    std::string text = report;
    const size_t header = text.find(":\n");
    if (header != std::string::npos && text.compare(0, 5, "ERROR") == 0) text.erase(0, header + 2);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t frame = text.rfind("\nat ");
    if (frame != std::string::npos) text.erase(frame);
    return text;
  }

  // Takes the observer back after a test watched the reports with its own.
  void Resume() { RuntimeError_SetObserver(&ErrorCapture::Observe, this); }

 private:
  static void Observe(const char* text, void* user) {
    auto* self = static_cast<ErrorCapture*>(user);
    self->reports_.emplace_back(text);
    self->messages_.push_back(MessageOf(text));
  }

  RuntimeErrorSettings saved_;
  std::vector<std::string> messages_;
  std::vector<std::string> reports_;
};
