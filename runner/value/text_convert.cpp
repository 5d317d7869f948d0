// Text-to-value conversions for comparisons of a string with a number, int or bool.
// Unlike the value conversions they tell the caller whether the text converted, because
// a comparison with a text that is not a number has its own answer; the report is
// optional (ordering tests report, equality tests do not).
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"

bool Text_ToBool(const char* text, bool report, bool* failed) {
  *failed = false;
  bool b = false;
  if (ParseBoolText(text, &b)) return b;
  *failed = true;
  if (report) ShowRuntimeError("unable to convert string \"%s\" to bool", text ? text : "");
  return false;
}

double Text_ToReal(const char* text, bool report, bool* failed) {
  *failed = false;
  double d = 0.0;
  if (ParseNumberText(text, &d)) return d;
  *failed = true;
  if (report) ShowRuntimeError("unable to convert string \"%s\" to float", text ? text : "");
  return d;  // the leading number, when strict parsing refused what followed it
}

int64_t Text_ToInt64(const char* text, bool report, bool* failed) {
  *failed = false;
  int64_t i = 0;
  if (ParseInt64Text(text, &i)) return i;
  *failed = true;
  if (report) ShowRuntimeError("unable to convert string \"%s\" to int64", text ? text : "");
  return i;
}
