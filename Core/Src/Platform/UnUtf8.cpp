// UTF-8 conversion.
#include "Platform/UnUtf8.h"

namespace
{
	void AppendUtf8(std::string& Out, DWORD Code)
	{
		// The value picks a length of one to four bytes: the lead byte takes the top bits, each
		// later byte six more. 0x20AC takes three: 0xE2, 0x82, 0xAC.
		if (Code < 0x80)
			Out += (char)Code;
		else if (Code < 0x800)
		{
			Out += (char)(0xC0 | (Code >> 6));
			Out += (char)(0x80 | (Code & 0x3F));
		}
		else if (Code < 0x10000)
		{
			Out += (char)(0xE0 | (Code >> 12));
			Out += (char)(0x80 | ((Code >> 6) & 0x3F));
			Out += (char)(0x80 | (Code & 0x3F));
		}
		else
		{
			Out += (char)(0xF0 | (Code >> 18));
			Out += (char)(0x80 | ((Code >> 12) & 0x3F));
			Out += (char)(0x80 | ((Code >> 6) & 0x3F));
			Out += (char)(0x80 | (Code & 0x3F));
		}
	}

	void AppendUtf16(FString& Out, DWORD Code)
	{
		if (Code >= 0x10000)
		{
			// The offset leaves 20 bits, ten for each surrogate: 0x1F600 becomes 0xF600, giving
			// 0xD83D and 0xDE00.
			Code -= 0x10000;
			Out += (TCHAR)(0xD800 + (Code >> 10));
			Out += (TCHAR)(0xDC00 + (Code & 0x3FF));
		}
		else
			Out += (TCHAR)Code;
	}
}

std::string appToUtf8(const TCHAR* Str)
{
	return appToUtf8(Str, appStrlen(Str));
}

std::string appToUtf8(const TCHAR* Str, INT Len)
{
	std::string Out;
	if (!Str || Len <= 0)
		return Out;
	// A lower bound, since each unit outside ASCII adds more than one byte on average.
	Out.reserve((size_t)Len);
	for (INT i = 0; i < Len; i++)
	{
		DWORD C = Str[i];
		// The index is tested before the next unit is read, so a high surrogate at the end counts
		// as unpaired and becomes 0xFFFD.
		if (C >= 0xD800 && C <= 0xDBFF && i + 1 < Len && Str[i + 1] >= 0xDC00 && Str[i + 1] <= 0xDFFF)
		{
			C = 0x10000 + ((C - 0xD800) << 10) + (Str[i + 1] - 0xDC00);
			i++;
		}
		else if (C >= 0xD800 && C <= 0xDFFF)
			C = 0xFFFD;
		AppendUtf8(Out, C);
	}
	return Out;
}

FString appFromUtf8(const ANSICHAR* Str)
{
	return appFromUtf8(Str, Str ? (INT)std::strlen(Str) : 0);
}

FString appFromUtf8(const ANSICHAR* Str, INT Len)
{
	FString Out;
	if (!Str || Len <= 0)
		return Out;
	const BYTE* P = (const BYTE*)Str;
	// Indexed by Extra: the smallest code that needs that many continuation bytes. Overlong forms
	// fall below it, as 0xC0 0x80 does with code 0.
	static const DWORD MinCode[4] = {0, 0x80, 0x800, 0x10000};
	INT i = 0;
	while (i < Len)
	{
		const BYTE B = P[i];
		INT Extra;
		DWORD Code;
		if (B < 0x80)
		{
			Out += (TCHAR)B;
			i++;
			continue;
		}
		else if ((B & 0xE0) == 0xC0)
		{
			Extra = 1;
			Code = B & 0x1F;
		}
		else if ((B & 0xF0) == 0xE0)
		{
			Extra = 2;
			Code = B & 0x0F;
		}
		else if ((B & 0xF8) == 0xF0)
		{
			Extra = 3;
			Code = B & 0x07;
		}
		else
		{
			Out += (TCHAR)0xFFFD;
			i++;
			continue;
		}
		UBOOL Valid = 1;
		INT Consumed = 1;
		for (INT k = 1; k <= Extra; k++)
		{
			// The byte that breaks a sequence isn't consumed, so it is decoded afresh: 0xE2 0x41
			// gives 0xFFFD and then 'A'.
			if (i + k >= Len || (P[i + k] & 0xC0) != 0x80)
			{
				Valid = 0;
				break;
			}
			Code = (Code << 6) | (P[i + k] & 0x3F);
			Consumed++;
		}
		if (!Valid || Code < MinCode[Extra] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
		{
			// One replacement for the broken sequence.
			Out += (TCHAR)0xFFFD;
			i += Consumed;
			continue;
		}
		AppendUtf16(Out, Code);
		i += Extra + 1;
	}
	return Out;
}
