// The login reply reader over any first message: the first byte picks its kind (a reply
// from the server, from a near occupant, one without a body, a lost connection), the rest
// is the body.
#include "FuzzSeeds.h"
#include "Support/MessageBuilder.h"

using namespace ZorTest;

namespace
{
	// What any reply must read as: success only with status 0, a failure code in 1..255.
	void Check(const FLoginReply& Reply, UBOOL bCanSucceed)
	{
		if (Reply.Succeeded() && !bCanSucceed)
			__builtin_trap();
		if (!Reply.Succeeded() && (Reply.Code < 1 || Reply.Code > 255))
			__builtin_trap();
		if (!Reply.Succeeded() && (!Reply.ServerSetName.IsEmpty() || Reply.ServerSetId || Reply.bDeveloper))
			__builtin_trap();
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FOutputDeviceNull Quiet;
	GLog = &Quiet;
	const uint8_t Choice = Size ? Data[0] : 0;
	std::unique_ptr<AppData> Body = MakeAppData(Size ? std::string((const char*)Data + 1, Size - 1) : std::string());
	const bool bSuccessBody = Body->GetSize() > 6 && Body->GetBody()[6] == 0;
	try
	{
		switch (Choice % 4)
		{
		case 0:
		{
			ClientTold Told(Body.get());
			Check(ReadLoginReply(&Told), bSuccessBody);
			break;
		}
		case 1:
		{
			NearOccupantTold Told(7, Body.get());
			Check(ReadLoginReply(&Told), 0);
			break;
		}
		case 2:
		{
			ClientTold Told(nullptr);
			Check(ReadLoginReply(&Told), 0);
			break;
		}
		default:
		{
			ClientDisconnected Closed((int32_t)Body->GetSize());
			Check(ReadLoginReply(&Closed), 0);
			break;
		}
		}
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	auto Reply = [] {
		FMessageBuilder Builder(5001);
		Builder.Int(0);
		return Builder;
	};
	auto Seed = [](uint8_t Choice, const FMessageBuilder& Builder) {
		return std::string(1, (char)Choice) + Builder.GetBody();
	};
	return {
		Seed(0, Reply().Byte(0).Str("Aster Reach").Int(7).Bool(true)),
		Seed(0, Reply().Byte(1).Byte(16)),
		Seed(0, Reply().Byte(0).Int(-1)),
		Seed(1, Reply().Byte(0).Str("x").Int(1)),
		Seed(3, Reply()),
	};
}
