// Errors, assertions and the unwind history.
#include "Platform/UnError.h"
#include "Platform/UnOutputDevice.h"

#include <exception>

thread_local FString GErrorHist;

namespace
{
	// The exception the history currently describes; a different one starts it afresh.
	thread_local std::exception_ptr GHistException;
}

void appThrowfVarargs(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	FString Message = appFormatV(Fmt, Args);
	va_end(Args);
	throw FError(Message);
}

void appErrorfVarargs(const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	FString Message = appFormatV(Fmt, Args);
	va_end(Args);
	if (GError)
		GError->Log(NAME_Critical, Message);
	// GError throws; a replacement device that does not still ends here.
	throw FFatalError(Message);
}

void appFailAssert(const ANSICHAR* Expr, const ANSICHAR* File, INT Line)
{
	FString ExprText(Expr ? Expr : "");
	FString FileText(File ? File : "");
	appErrorf(TEXT("Assertion failed: %s [File:%s] [Line: %i]"), *ExprText, *FileText, Line);
}

void appUnwindThrow(const TCHAR* Name, const TCHAR* Detail)
{
	std::exception_ptr Current = std::current_exception();
	if (Current != GHistException)
	{
		GErrorHist.Empty();
		GHistException = Current;
	}
	if (GErrorHist.Len())
		GErrorHist += TEXT(" <- ");
	GErrorHist += Name;
	if (Detail && *Detail)
	{
		GErrorHist += TEXT(" ");
		GErrorHist += Detail;
	}
	if (Current)
		std::rethrow_exception(Current);
	throw FError(FString(TEXT("Unwind outside a handler")));
}
