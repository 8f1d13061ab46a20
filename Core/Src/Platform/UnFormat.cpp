// The printf-style formatter over UTF-16.
#include "Platform/UnFormat.h"

#include <cstdio>
#include <string>

namespace
{
	// Widths and precisions beyond this are clamped, so a stray '*' argument
	// cannot ask for gigabytes of padding.
	constexpr INT MaxFieldSize = 4096;

	// One parsed conversion. Precision -1 means none was given, which is not the same as 0: "%.0s"
	// prints nothing, "%s" the whole string.
	struct FSpec
	{
		UBOOL bLeft = 0, bZero = 0, bPlus = 0, bSpace = 0, bAlt = 0;
		INT Width = 0;
		INT Precision = -1;
		enum ELength
		{
			LenDefault,
			LenShort,
			Len64
		} Length = LenDefault;
		UBOOL bLong = 0; // 'l' seen: 32-bit for integers, double for %lf
	};

	void Pad(std::u16string& Out, INT Count, TCHAR C)
	{
		if (Count > 0)
			Out.append((size_t)Count, C);
	}

	// Appends Text (Len units) justified in the conversion's width.
	void AppendField(std::u16string& Out, const FSpec& Spec, const TCHAR* Text, INT Len)
	{
		// Negative when the text is wider than the field. Pad then adds nothing, and the text goes
		// out uncut.
		INT Fill = Spec.Width - Len;
		if (!Spec.bLeft)
			Pad(Out, Fill, ' ');
		Out.append(Text, (size_t)Len);
		if (Spec.bLeft)
			Pad(Out, Fill, ' ');
	}

	// Integers and floats go through the C library with a format we build
	// ourselves; its output is ASCII, widened here.
	std::string BuildAnsiSpec(const FSpec& Spec, const char* LengthAndConv)
	{
		// Rebuilds the conversion in the C library's own order: bZero, Width 8, Precision 3 and
		// "lld" give "%08.3lld".
		std::string F = "%";
		if (Spec.bLeft)
			F += '-';
		if (Spec.bZero)
			F += '0';
		if (Spec.bPlus)
			F += '+';
		if (Spec.bSpace)
			F += ' ';
		if (Spec.bAlt)
			F += '#';
		if (Spec.Width > 0)
			F += std::to_string(Spec.Width);
		if (Spec.Precision >= 0)
		{
			F += '.';
			F += std::to_string(Spec.Precision);
		}
		F += LengthAndConv;
		return F;
	}

	template <class T>
	void AppendAnsi(std::u16string& Out, const std::string& Format, T Value)
	{
		char Small[128];
		// snprintf returns the full length even when the output was cut. From 128 on, the
		// terminator no longer fits in Small, and the value is printed again into a buffer of the
		// right size.
		int Needed = std::snprintf(Small, sizeof(Small), Format.c_str(), Value);
		if (Needed < 0)
			return;
		std::string Big;
		const char* Text = Small;
		if ((size_t)Needed >= sizeof(Small))
		{
			Big.resize((size_t)Needed + 1);
			std::snprintf(Big.data(), Big.size(), Format.c_str(), Value);
			Text = Big.c_str();
		}
		for (int i = 0; i < Needed; i++)
			Out += (TCHAR)(BYTE)Text[i];
	}

	INT ReadNumber(const TCHAR*& F)
	{
		// No digits give 0, so "%5.f" has precision 0, not -1.
		INT Value = 0;
		while (appIsDigit(*F))
		{
			// Clamped at each digit, so a long run of digits cannot overflow: the largest value
			// before the clamp is 4096 * 10 + 9 = 40969.
			Value = Min(Value * 10 + (*F - '0'), MaxFieldSize);
			F++;
		}
		return Value;
	}
}

void appFormatAppendV(FString& Result, const TCHAR* Fmt, va_list InArgs)
{
	std::u16string& Out = Result.GetText();
	if (!Fmt)
		return;
	// The arguments are read from a copy, which leaves the caller's list where it was. The null
	// format returns before the copy is made, so va_end below has its match.
	va_list Args;
	va_copy(Args, InArgs);

	const TCHAR* F = Fmt;
	while (*F)
	{
		if (*F != '%')
		{
			const TCHAR* Start = F;
			while (*F && *F != '%')
				F++;
			Out.append(Start, (size_t)(F - Start));
			continue;
		}

		// Kept at the '%', so that a cut off or unknown conversion can be copied out as written.
		const TCHAR* SpecStart = F++;
		FSpec Spec;

		// Flags.
		for (;; F++)
		{
			if (*F == '-')
				Spec.bLeft = 1;
			else if (*F == '0')
				Spec.bZero = 1;
			else if (*F == '+')
				Spec.bPlus = 1;
			else if (*F == ' ')
				Spec.bSpace = 1;
			else if (*F == '#')
				Spec.bAlt = 1;
			else
				break;
		}
		// Width.
		if (*F == '*')
		{
			F++;
			INT W = va_arg(Args, INT);
			if (W < 0)
			{
				// A negative '*' width means left-justified, as in C. INT32_MIN has no positive
				// counterpart, so it goes straight to the maximum.
				Spec.bLeft = 1;
				W = (W == INT32_MIN) ? MaxFieldSize : -W;
			}
			Spec.Width = Min(W, MaxFieldSize);
		}
		else
			Spec.Width = ReadNumber(F);
		// Precision.
		if (*F == '.')
		{
			F++;
			if (*F == '*')
			{
				F++;
				INT P = va_arg(Args, INT);
				// A negative '*' precision counts as none given.
				Spec.Precision = P < 0 ? -1 : Min(P, MaxFieldSize);
			}
			else
				Spec.Precision = ReadNumber(F);
		}
		// Length.
		if (F[0] == 'I' && F[1] == '6' && F[2] == '4')
		{
			Spec.Length = FSpec::Len64;
			F += 3;
		}
		else if (F[0] == 'l' && F[1] == 'l')
		{
			Spec.Length = FSpec::Len64;
			F += 2;
		}
		else if (*F == 'l')
		{
			Spec.bLong = 1;
			F++;
		}
		else if (*F == 'h')
		{
			Spec.Length = FSpec::LenShort;
			F++;
		}

		const TCHAR Conv = *F;
		if (Conv == 0)
		{
			// The format ends inside a conversion: copy what is there.
			Out.append(SpecStart, (size_t)(F - SpecStart));
			break;
		}
		F++;

		switch (Conv)
		{
		case '%':
			Out += '%';
			break;

		case 's':
		{
			const TCHAR* S = va_arg(Args, const TCHAR*);
			if (!S)
				S = TEXT("(null)");
			// Counts UTF-16 units, not characters; "%.3s" of "abcdef" gives 3.
			INT Len = 0;
			while (S[Len] && (Spec.Precision < 0 || Len < Spec.Precision))
				Len++;
			AppendField(Out, Spec, S, Len);
			break;
		}

		case 'c':
		{
			// Types narrower than int are promoted when passed through "...", so a TCHAR has to be
			// read as int.
			TCHAR C = (TCHAR)va_arg(Args, int);
			AppendField(Out, Spec, &C, 1);
			break;
		}

		case 'd':
		case 'i':
		{
			// The type read must match what the caller passed, or the arguments after it come out
			// wrong. Short values arrive as int and are cut down afterwards.
			if (Spec.Length == FSpec::Len64)
				AppendAnsi(Out, BuildAnsiSpec(Spec, "lld"), (long long)va_arg(Args, SQWORD));
			else if (Spec.Length == FSpec::LenShort)
				AppendAnsi(Out, BuildAnsiSpec(Spec, "d"), (int)(SWORD)va_arg(Args, int));
			else
				AppendAnsi(Out, BuildAnsiSpec(Spec, "d"), (int)va_arg(Args, INT));
			break;
		}

		case 'u':
		case 'x':
		case 'X':
		case 'o':
		{
			const char Suffix[2] = {(char)Conv, 0};
			if (Spec.Length == FSpec::Len64)
				AppendAnsi(Out, BuildAnsiSpec(Spec, (std::string("ll") + Suffix).c_str()),
					(unsigned long long)va_arg(Args, QWORD));
			else if (Spec.Length == FSpec::LenShort)
				AppendAnsi(Out, BuildAnsiSpec(Spec, Suffix), (unsigned)(_WORD)va_arg(Args, unsigned));
			else
				AppendAnsi(Out, BuildAnsiSpec(Spec, Suffix), (unsigned)va_arg(Args, DWORD));
			break;
		}

		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		{
			const char Suffix[2] = {(char)Conv, 0};
			AppendAnsi(Out, BuildAnsiSpec(Spec, Suffix), va_arg(Args, double));
			break;
		}

		case 'p':
		{
			// Every pointer as 16 hex digits.
			void* P = va_arg(Args, void*);
			char Text[32];
			int Len = std::snprintf(Text, sizeof(Text), "%016llX", (unsigned long long)(UPTRINT)P);
			// Not terminated: AppendField goes by Len.
			TCHAR Wide[32];
			for (int i = 0; i < Len; i++)
				Wide[i] = (TCHAR)Text[i];
			AppendField(Out, Spec, Wide, Len);
			break;
		}

		default:
			// %n and anything unknown: copied as written, no argument read.
			Out.append(SpecStart, (size_t)(F - SpecStart));
			break;
		}
	}
	va_end(Args);
}

FString appFormatV(const TCHAR* Fmt, va_list Args)
{
	FString Result;
	appFormatAppendV(Result, Fmt, Args);
	return Result;
}

INT appGetVarArgs(TCHAR* Dest, INT DestSize, const TCHAR* Fmt, va_list Args)
{
	// Formats the whole text first, then cuts it to fit. The result is the number of units stored
	// without the terminator, not the length needed as with snprintf: "abcdef" into DestSize 4
	// stores "abc" and returns 3.
	if (!Dest || DestSize <= 0)
		return 0;
	FString Text = appFormatV(Fmt, Args);
	INT Count = Min(Text.Len(), DestSize - 1);
	// Never end on the first half of a surrogate pair.
	if (Count < Text.Len() && Count > 0 && (*Text)[Count - 1] >= 0xD800 && (*Text)[Count - 1] <= 0xDBFF)
		Count--;
	appMemcpy(Dest, *Text, Count * (INT)sizeof(TCHAR));
	Dest[Count] = 0;
	return Count;
}

INT appSnprintfVarargs(TCHAR* Dest, INT DestSize, const TCHAR* Fmt, ...)
{
	va_list Args;
	va_start(Args, Fmt);
	INT Result = appGetVarArgs(Dest, DestSize, Fmt, Args);
	va_end(Args);
	return Result;
}
