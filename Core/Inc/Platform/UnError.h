// Error types, assertions and the guard/unguard unwind history.
//
// FError is the ordinary error: a handler that catches every error catches
// FError. FFatalError (assertions, GError) is not an FError, so such a handler
// lets it pass on to the host. Both derive from FErrorBase, which carries the
// UTF-16 message. Nothing here ends the process.
#pragma once

#include "Platform/UnFormat.h"

class CORE_API FErrorBase
{
public:
	explicit FErrorBase(const FString& InMessage) : Message(InMessage) {}
	virtual ~FErrorBase() = default;
	const TCHAR* GetMessage() const { return *Message; }
	FString Message;
};

class CORE_API FError : public FErrorBase
{
public:
	using FErrorBase::FErrorBase;
};

class CORE_API FFatalError : public FErrorBase
{
public:
	using FErrorBase::FErrorBase;
};

// The unwind history of the error in flight on this thread: the names of the
// guarded blocks it left, innermost first, separated by " <- ". It starts
// afresh with each new exception.
CORE_API extern thread_local FString GErrorHist;

// Raise an ordinary error with a formatted message.
[[noreturn]] CORE_API void appThrowfVarargs(const TCHAR* Fmt, ...);
template <class... TArgs>
[[noreturn]] inline void appThrowf(const TCHAR* Fmt, TArgs... Args)
{
	ZOR_CHECK_FORMAT_ARGS(TArgs);
	appThrowfVarargs(Fmt, Args...);
}
// Raise a fatal error through GError.
[[noreturn]] CORE_API void appErrorfVarargs(const TCHAR* Fmt, ...);
template <class... TArgs>
[[noreturn]] inline void appErrorf(const TCHAR* Fmt, TArgs... Args)
{
	ZOR_CHECK_FORMAT_ARGS(TArgs);
	appErrorfVarargs(Fmt, Args...);
}
// A failed check: a fatal error naming the expression, file and line.
[[noreturn]] CORE_API void appFailAssert(const ANSICHAR* Expr, const ANSICHAR* File, INT Line);

// Called from a catch block: adds Name (and Detail, when given) to the history
// and rethrows the current exception.
[[noreturn]] CORE_API void appUnwindThrow(const TCHAR* Name, const TCHAR* Detail = nullptr);
// The formatted detail of unguardf.
template <class... TArgs>
inline FString appUnwindDetail(const TCHAR* Fmt, TArgs... Args)
{
	ZOR_CHECK_FORMAT_ARGS(TArgs);
	return FString::PrintfVarargs(Fmt, Args...);
}

#define check(expr)                                                                                                    \
	do                                                                                                                 \
	{                                                                                                                  \
		if (!(expr))                                                                                                   \
			appFailAssert(#expr, __FILE__, __LINE__);                                                                  \
	} while (0)
#define verify(expr)                                                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		if (!(expr))                                                                                                   \
			appFailAssert(#expr, __FILE__, __LINE__);                                                                  \
	} while (0)
#ifdef NDEBUG
#define checkSlow(expr)                                                                                                \
	do                                                                                                                 \
	{                                                                                                                  \
	} while (0)
#else
#define checkSlow(expr) check(expr)
#endif

#define guard(func)                                                                                                    \
	{                                                                                                                  \
		static const TCHAR __FUNC_NAME__[] = TEXT(#func);                                                              \
		try                                                                                                            \
		{
#define unguard                                                                                                        \
	}                                                                                                                  \
	catch (...)                                                                                                        \
	{                                                                                                                  \
		appUnwindThrow(__FUNC_NAME__);                                                                                 \
	}                                                                                                                  \
	}
#define unguardf(msg)                                                                                                  \
	}                                                                                                                  \
	catch (...)                                                                                                        \
	{                                                                                                                  \
		appUnwindThrow(__FUNC_NAME__, *appUnwindDetail msg);                                                           \
	}                                                                                                                  \
	}
