/*
 * Converts code-page bytes to UTF-16 with a single iconv call. Asking for "UTF-16LE" by name keeps
 * a byte order mark out of the result.
 */
#include "IconvReference.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <vector>

std::u16string IconvDecode(const char* Page, const std::string& Bytes)
{
	iconv_t Cd = iconv_open("UTF-16LE", Page);
	EXPECT_NE(Cd, (iconv_t)-1);
	if (Cd == (iconv_t)-1)
		return std::u16string();
	// Room for one UTF-16 unit per input byte plus four.
	std::vector<char16_t> Out(Bytes.size() + 4);
	char* In = const_cast<char*>(Bytes.data());
	size_t InLeft = Bytes.size();
	char* OutPtr = reinterpret_cast<char*>(Out.data());
	size_t OutLeft = Out.size() * 2;
	EXPECT_NE(iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft), (size_t)-1);
	iconv_close(Cd);
	return std::u16string(Out.data(), reinterpret_cast<char16_t*>(OutPtr) - Out.data());
}
