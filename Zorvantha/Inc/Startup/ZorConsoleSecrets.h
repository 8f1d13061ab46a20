// Secrets in console lines: the values of USER=, PASSWORD= and AUTHKEY= (CONNECT,
// BATCHCONNECT) and of ID= (the interface's Login, with its Password=). Wherever a console line is echoed, recorded or quoted it is redacted
// first, and the buffers a command reads them into are wiped when it returns.
#pragma once

#include "ZorvanthaApi.h"

// The line with the value of every secret key replaced by "***" (keys found ignoring case
// anywhere in the line, as the engine's Parse finds them; a value ends at a blank, or is
// quoted).
ZORVANTHA_API FString appRedactConsoleSecrets(const TCHAR* Cmd);

// Zeroes Size bytes so that the compiler cannot leave it out.
ZORVANTHA_API void appWipeSecret(void* Data, size_t Size);

// A text buffer of a console value, wiped when it goes out of scope.
template <INT Size>
class TWipedTextBuffer
{
public:
	TWipedTextBuffer() { Text[0] = 0; }
	~TWipedTextBuffer() { appWipeSecret(Text, sizeof(Text)); }
	TWipedTextBuffer(const TWipedTextBuffer&) = delete;
	TWipedTextBuffer& operator=(const TWipedTextBuffer&) = delete;

	TCHAR* operator*() { return Text; }
	static constexpr INT Num() { return Size; }
	UBOOL IsEmpty() const { return Text[0] == 0; }

private:
	TCHAR Text[Size];
};
