// Stand-in for the Windows message box (OK button only): the text goes to standard error,
// or into a list for tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class FMessageBoxes
{
public:
	virtual ~FMessageBoxes() = default;
	// Shows Text and returns once it is answered.
	virtual void Show(const std::string& Text) = 0;
};

// Prints each text on a line of its own.
class FPrintedMessageBoxes : public FMessageBoxes
{
public:
	explicit FPrintedMessageBoxes(FILE* InOut = stderr) : Out(InOut) {}
	void Show(const std::string& Text) override;

private:
	FILE* Out;
};

// Keeps each text, answered at once.
class FRecordedMessageBoxes : public FMessageBoxes
{
public:
	void Show(const std::string& Text) override { Shown.push_back(Text); }

	std::vector<std::string> Shown;
};
