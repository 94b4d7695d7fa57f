#ifndef VALUEIO_SRC_READ_VIN_H_
#define VALUEIO_SRC_READ_VIN_H_

#include <valueio/valueio.h>

#include <concepts>
#include <string>
#include <string_view>

#include "io.h"
#include "write/gathered_destination.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// The answers to prompts written to a stream: the prompt is handed on and flushed, then one line
// is read from `in`, a character at a time.
class StreamAnswers {
 public:
  explicit StreamAnswers(Input& in) : in_(in) {}
  // The prompt is all of `prompt`'s text: it is flushed (its maker finishes it after), and the
  // answer's leading value read into `value` with the kind's reading; false when the line gives
  // none.
  template <typename T>
  bool read_answer(T& value, int kind, exported::destination& prompt);
  // The whole line, for a string; false when it is empty or there is none.
  bool read_answer(std::string& value, exported::destination& prompt);

 private:
  Input& in_;
};

// The answers a line source gives: the prompt is gathered here and handed to the source whole.
class SourceAnswers {
 public:
  SourceAnswers(line_source& source, std::string_view asked) : source_(source), asked_(asked) {}
  template <typename T>
  bool read_answer(T& value, int kind, exported::destination& prompt);
  bool read_answer(std::string& value, exported::destination& prompt);
  // When no prompt went to the source, the text gathered (a misused text's lines) is shown
  // by source.write, as it asks for no answer.
  void show_unasked();
  // Where the prompt is gathered; the answers finish it, as they made it.
  gathered_destination& prompt() { return prompt_; }

 private:
  source_line ask();

  line_source& source_;
  std::string_view asked_;  // the question's unit text
  bool prompted_ = false;
  gathered_destination prompt_;
};

// vin on any input and output: the prompt goes to `out`, and `answers` reads the answer once
// the prompt is whole. Instantiated for StreamAnswers and SourceAnswers.
template <typename Answers>
void ask(std::string_view label, exported::VariableRef value, exported::FormatRef format,
         double default_value, std::string_view unit, Answers& answers, exported::destination& out);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_VIN_H_
