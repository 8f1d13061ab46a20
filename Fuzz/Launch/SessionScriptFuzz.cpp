// The session script's reader. Beyond crashes, a finding is a script read with a step out of
// its rules (a line out of order, a time limit outside 0..3600, an event without a name, a
// host step not in the table) or an error that does not name its line.
#include "FuzzSeeds.h"
#include "Session/SessionHostSteps.h"
#include "Session/SessionScript.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
	void Require(bool bHolds)
	{
		if (!bHolds)
			std::abort();
	}

	std::string ReadFile(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::ostringstream All;
		All << File.rdbuf();
		return All.str();
	}

	UBOOL IsWait(ESessionStep Kind)
	{
		return Kind == ESessionStep::WaitEvent || Kind == ESessionStep::WaitLog || Kind == ESessionStep::WaitAnswer;
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	return {
		ReadFile(ZOR_SESSIONS_DIR "/Demo.session"),
		ReadFile(ZOR_SESSIONS_DIR "/World.session"),
		"send IsCharacterLoaded\nwait 10 answer 1\nkeep Loaded\nprint {Loaded} $WORLD\n",
		"wait 0.5 event NetRecv_LoginResult Code=1 Result=\r\nidle 0.9\nhost walk extra\n# c\n",
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const TArray<FString> HostSteps = ZorSessionHostStepNames();
	const FString Text = appFromUtf8(reinterpret_cast<const char*>(Data), (INT)Size);
	FSessionScript Script;
	FString Error;
	if (!ZorParseSessionScript(Text, HostSteps, Script, Error))
	{
		Require(Error.InStr(TEXT("line ")) == 0);
		return 0;
	}
	INT Line = 0;
	for (const FSessionStep& Step : Script.Steps)
	{
		Require(Step.Line > Line);
		Line = Step.Line;
		Require(Step.Describe().InStr(TEXT("line ")) == 0);
		if (IsWait(Step.Kind) || Step.Kind == ESessionStep::Idle)
			Require(Step.Seconds > 0.0 && Step.Seconds <= 3600.0);
		if (Step.Kind == ESessionStep::WaitEvent || Step.Kind == ESessionStep::Host || Step.Kind == ESessionStep::Keep)
			Require(!Step.Text.IsEmpty());
		if (Step.Kind == ESessionStep::Host)
			Require(HostSteps.FindItemIndex(Step.Text) != INDEX_NONE);
		for (const FSessionPair& Condition : Step.Conditions)
			Require(!Condition.Name.IsEmpty());
	}
	return 0;
}
