// The library's say in how its code is placed, and the warnings it silences, in each compiler's
// own spelling, so that no other file of src/ spells them (io.h names the platforms' stream
// calls). A compiler that knows none of these is left to place the code itself: they change the
// speed, never the result.
#ifndef VALUEIO_SRC_COMPILER_H_
#define VALUEIO_SRC_COMPILER_H_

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
