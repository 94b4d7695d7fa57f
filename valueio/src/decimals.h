#ifndef VALUEIO_SRC_DECIMALS_H_
#define VALUEIO_SRC_DECIMALS_H_

#include <string>

namespace valueio::detail {

struct Decimals {
  int count;         // 0 to 10, as nplaces answers
  std::string text;  // the value written with that many decimals and the conversion letter
};

// nplaces, with the text it settled on: written with "%.<count><letter>".
Decimals fewest_decimals(double value, char letter);
Decimals fewest_decimals(float value, char letter);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_DECIMALS_H_
