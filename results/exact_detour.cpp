// The exact detour: the exact inverse of A as typed, sought once a run.
#include "exact_detour.h"

#include <cstdlib>
#include <new>

#include "memory_exhausted.h"

struct ExactDetour::Work {
  explicit Work(bool fractions) : inverse(fractions) {}

  ExactNumber numbers[MAX_DIM][MAX_DIM];
  TypedMatrixRecord::DigitRoom room;
  ExactInverse inverse;
};

namespace {

using Outcome = ExactAnswer::Outcome;
using Decline = ExactAnswer::Decline;

}  // namespace

ExactDetour::~ExactDetour() {
  if (work_ != nullptr) {
    work_->~Work();
    std::free(work_);
  }
}

const ExactAnswer& ExactDetour::answer() {
  if (answer_.outcome != Outcome::kNotSought || n_ < 1 || n_ > MAX_DIM) {
    return answer_;
  }
  if (!BigInteger::available()) {
    answer_ = {Outcome::kUnavailable, Decline::kNone, -1};
    return answer_;
  }
  // Off the stack, whose clash protection would touch every page of it;
  // malloc, as operator new would bring in the exception machinery.
  void* room = allocate(sizeof(Work));
  work_ = ::new (room) Work(fractions_);
  int element = -1;
  switch (typed_.exact_numbers(a_, n_, work_->numbers, work_->room, element)) {
    case TypedMatrixRecord::Exactness::kNone:
      answer_ = {Outcome::kNoExactValue, Decline::kNone, element};
      return answer_;
    case TypedMatrixRecord::Exactness::kTooLong:
      answer_ = {Outcome::kDeclined, Decline::kTooManyDigits, element};
      return answer_;
    case TypedMatrixRecord::Exactness::kKnown:
      break;
  }
  switch (work_->inverse.compute(work_->numbers, n_, element)) {
    case ExactInverse::Outcome::kTooLong:
      answer_ = {Outcome::kDeclined, Decline::kTooLong, -1};
      break;
    case ExactInverse::Outcome::kExponent:
      answer_ = {Outcome::kDeclined, Decline::kExponent, element};
      break;
    case ExactInverse::Outcome::kSingular:
      answer_ = {Outcome::kSingular, Decline::kNone, -1};
      break;
    case ExactInverse::Outcome::kInvertible:
      answer_ = {Outcome::kInvertible, Decline::kNone, -1};
      break;
  }
  return answer_;
}

const ExactInverse& ExactDetour::inverse() const { return work_->inverse; }

void ExactDetour::typed_row(int i, BigInteger (&numerators)[MAX_DIM],
                            BigInteger& denominator) const {
  exact_row(work_->numbers[i], n_, numerators, denominator);
}

DiagnosticLine& append_why_not_computed(DiagnosticLine& line, const ExactAnswer& answer, int n) {
  if (answer.outcome == Outcome::kUnavailable) {
    return line << "GMP's library could not be loaded";
  }
  switch (answer.decline) {
    case Decline::kTooManyDigits:
      return element_name(line, answer.element, n) << " has over 200 significant digits";
    case Decline::kExponent:
      return element_name(line, answer.element, n)
             << " has an exponent beyond the limit of 1048576 either way";
    case Decline::kTooLong:
    case Decline::kNone:
      break;
  }
  return line << "it would take too long";
}
