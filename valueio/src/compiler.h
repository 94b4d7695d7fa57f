// What src/ says to compilers beyond the public header's VALUEIO_NOINLINE and
// VALUEIO_ALWAYS_INLINE, in each compiler's own spelling, so that no other file of src/ spells
// it (io.h names the platforms' stream calls): a path seldom taken and a warning silenced; x87
// arithmetic rounded once is the public <valueio/arithmetic.h>, which this brings in. A compiler
// that knows no cold mark lays the code out itself.
#ifndef VALUEIO_SRC_COMPILER_H_
#define VALUEIO_SRC_COMPILER_H_

#include <valueio/arithmetic.h>
#include <valueio/valueio.h>  // VALUEIO_NOINLINE and VALUEIO_ALWAYS_INLINE, which the header takes too

// A path seldom taken, laid out away from the hot one; MSVC has no such mark.
#if defined(__GNUC__)
#define VALUEIO_COLD [[gnu::cold]]
#else
#define VALUEIO_COLD
#endif

// offsetof on a class that derives from another, which only GNU-compatible compilers warn of
// (MSVC takes it silently).
#if defined(__GNUC__)
#define VALUEIO_OFFSETOF_DERIVED_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define VALUEIO_OFFSETOF_DERIVED_END _Pragma("GCC diagnostic pop")
#else
#define VALUEIO_OFFSETOF_DERIVED_BEGIN
#define VALUEIO_OFFSETOF_DERIVED_END
#endif

#endif  // VALUEIO_SRC_COMPILER_H_
