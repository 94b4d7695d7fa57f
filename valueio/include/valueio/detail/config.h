// The header's own marks for the compiler: what a shared library exports, and how the
// header's hot steps are placed. Include <valueio/valueio.h>, not this header.
#ifndef VALUEIO_DETAIL_CONFIG_H_
#define VALUEIO_DETAIL_CONFIG_H_

// What a shared build of the library exports: the entry points (detail/entry_points.h and the
// destinations' hand-on functions) and nothing else. The build defines VALUEIO_BUILDING, and
// VALUEIO_SHARED for itself and its users. On Windows in the spelling that MSVC, clang and
// mingw-w64's g++ all take.
#if defined(VALUEIO_SHARED) && defined(_WIN32)
#if defined(VALUEIO_BUILDING)
#define VALUEIO_API __declspec(dllexport)
#else
#define VALUEIO_API __declspec(dllimport)
#endif
#elif defined(VALUEIO_SHARED) && defined(__GNUC__)
#define VALUEIO_API __attribute__((visibility("default")))
#else
#define VALUEIO_API
#endif

// A writer's slow paths, kept out of the code that puts characters, which would otherwise keep
// their registers for every call.
#if defined(__GNUC__)
#define VALUEIO_NOINLINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define VALUEIO_NOINLINE __declspec(noinline)
#else
#define VALUEIO_NOINLINE
#endif

// A step of a hot path, written apart for reading, that must cost no call: left to itself, a
// compiler keeps some of these out of line (the header's dispatch of a literal, whose
// description must fold away in the caller). A build for size (-Os, -Oz) leaves the choice to
// the compiler.
#if defined(__OPTIMIZE_SIZE__)
#define VALUEIO_ALWAYS_INLINE inline
#elif defined(__GNUC__)
#define VALUEIO_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define VALUEIO_ALWAYS_INLINE __forceinline
#else
#define VALUEIO_ALWAYS_INLINE inline
#endif
// The same for the lambdas that the header hands its one choice of the short way (and GCC would
// keep out of line, with the literal's description set up in memory for them).
#if defined(__GNUC__) && !defined(__OPTIMIZE_SIZE__)
#define VALUEIO_INLINE_LAMBDA __attribute__((always_inline))
#else
#define VALUEIO_INLINE_LAMBDA
#endif

#endif  // VALUEIO_DETAIL_CONFIG_H_
