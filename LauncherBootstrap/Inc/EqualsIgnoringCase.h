#pragma once

#include <algorithm>
#include <string_view>

// Equal texts when ASCII letters are folded to lower case.
inline bool EqualsIgnoringCase(std::string_view A, std::string_view B)
{
	auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? (char)(C - 'A' + 'a') : C; };
	return A.size() == B.size()
		&& std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return Lower(X) == Lower(Y); });
}
