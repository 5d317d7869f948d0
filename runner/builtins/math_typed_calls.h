// The maths routines compiled code calls directly, with native arguments: no value
// record, no argument readers, no reports (compiled code converted the operands before
// the call). Each computes exactly what the builtin of the same name computes, and the
// random ones advance the shared generator as the builtins do, so a seeded game draws
// the same numbers whichever form its code used.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

double MathAbs(double x);
// -1 for negative and NaN, 0 for either zero, 1 otherwise.
double MathSign(double x);
double MathClamp(double value, double min, double max);
double MathSin(double radians);
double MathCos(double radians);
double MathDegToRad(double degrees);
double MathRandom(double x);
double MathRandomRange(double a, double b);
double MathIRandom(int64_t n);
double MathIRandomRange(int64_t a, int64_t b);
// Single precision throughout, as the builtins of the same name compute.
float MathLengthDirX(float length, float direction);
float MathLengthDirY(float length, float direction);
float MathPointDirection(float x1, float y1, float x2, float y2);
// `result` becomes a copy of the chosen argument (the number 0 for a count of 0); the
// arguments are the caller's own values, copied only when one becomes the result.
BkValue& MathMaxOfArgs(BkValue& result, int32_t count, BkValue** args);
BkValue& MathMinOfArgs(BkValue& result, int32_t count, BkValue** args);
BkValue& MathChoose(BkValue& result, int32_t count, BkValue** args);
