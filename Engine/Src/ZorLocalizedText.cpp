// Localised texts as formats, only where their conversions fit the arguments.
#include "Engine.h"

UBOOL appFormatMatches(const TCHAR* Format, const char* Kinds)
{
	if (!Format || !Kinds)
		return 0;
	const char* Next = Kinds;
	for (const TCHAR* C = Format; *C; C++)
	{
		if (*C != '%')
			continue;
		C++;
		if (*C == '%')
			continue;
		// Flags, width, precision; '*' would read an argument of its own.
		while (*C == '-' || *C == '+' || *C == ' ' || *C == '#' || *C == '0')
			C++;
		while (appIsDigit(*C))
			C++;
		if (*C == '.')
		{
			C++;
			while (appIsDigit(*C))
				C++;
		}
		if (*C == '*')
			return 0;
		char Kind = 0;
		switch (*C)
		{
		case 's':
			Kind = 's';
			break;
		case 'd':
		case 'i':
		case 'u':
		case 'x':
		case 'X':
		case 'o':
		case 'c':
			Kind = 'i';
			break;
		default:
			return 0; // a length prefix, a float, a pointer, %n, or the end of the text
		}
		if (*Next != Kind)
			return 0;
		Next++;
	}
	return *Next == 0;
}

FString appFormatLocalized(const TCHAR* Format, const TCHAR* BuiltIn, const TCHAR* Text, INT Number)
{
	if (appFormatMatches(Format, "si"))
		return FString::Printf(Format, Text ? Text : TEXT(""), Number);
	return FString::Printf(TEXT("%s %s %i"), BuiltIn, Text ? Text : TEXT(""), Number);
}

FString appFormatLocalized(const TCHAR* Format, const TCHAR* BuiltIn, const TCHAR* Text)
{
	if (appFormatMatches(Format, "s"))
		return FString::Printf(Format, Text ? Text : TEXT(""));
	return FString::Printf(TEXT("%s %s"), BuiltIn, Text ? Text : TEXT(""));
}
