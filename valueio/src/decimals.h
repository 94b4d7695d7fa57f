// The fewest decimals that reproduce a real: nplaces, and the text a bare real shows.
#ifndef VALUEIO_SRC_DECIMALS_H_
#define VALUEIO_SRC_DECIMALS_H_

#include <cstddef>
#include <string_view>

namespace valueio::detail {

struct Decimals {
  int count;  // 0 to 10, as nplaces answers
  // The value written with that many decimals and the letter: a double with ten decimals
  // takes 321 characters at most.
  char text[340];
  std::size_t size;
  std::string_view view() const { return {text, size}; }
};

// nplaces, with the text it settled on: written as "%.<count><letter>" writes it.
void fewest_decimals(double value, char letter, Decimals& out);
void fewest_decimals(float value, char letter, Decimals& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_DECIMALS_H_
