// Group: thousands separated with "," in a shown decimal number.
#ifndef VALUEIO_SRC_GROUPING_H_
#define VALUEIO_SRC_GROUPING_H_

#include <string>

namespace valueio::detail {

// Inserts "," between groups of three digits, counting left from the last "." or, without
// one, from the last digit: "1234567" -> "1,234,567", "    12345" -> "    12,345".
void group_thousands(std::string& number);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_GROUPING_H_
