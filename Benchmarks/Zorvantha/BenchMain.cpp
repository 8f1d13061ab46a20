// Runs the game module's benchmarks with the object system up and prints the ratios
// they exist for.
#include "Zorvantha.h"

#include "BenchRatioReporter.h"

#include <cstdio>
#include <string>

// The request natives measured (RequestBench.cpp).
INT ZorRequestBenchCount();
const TCHAR* ZorRequestBenchName(INT Index);

int main(int argc, char** argv)
{
	// Everything logged from here until main returns goes to the null device, which keeps log
	// lines out of the printed figures. It also means BM_NetLogOn and BM_GLogAlone time the
	// logging calls without a real output behind them.
	TGuardValue<FOutputDevice*> Quiet(GLog, GNull);
	UObject::StaticInit();
	// Takes the benchmark flags out of argc and argv, so it has to run before
	// RunSpecifiedBenchmarks for a filter or a repetition count to take effect.
	benchmark::Initialize(&argc, argv);
	BenchRatioReporter Reporter(/*PerItem=*/true);
	// The reporter gathers the times during this call, so every ratio and median below has to be
	// asked for after it.
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	std::printf("\nRatios (1.00x = as fast as the baseline):\n");
	Reporter.PrintRatio("codec int reads", "BM_CodecReadInts", "BM_MemcpyInts");
	Reporter.PrintRatio("codec string reads (8 bytes)", "BM_CodecReadStrings", "BM_MemcpyStrings");
	Reporter.PrintRatio("appAnsiToWideChar, 1 MB of CP949", "BM_AnsiToWideCharCP949", "BM_IconvCP949");
	Reporter.PrintRatio("appAnsiToWideChar, 42-byte CP949 texts", "BM_AnsiToWideCharCP949Short", "BM_IconvCP949Short");
	// The names must match the reported ones exactly. Google Benchmark appends "/real_time" to a
	// benchmark registered with UseRealTime and "/manual_time" to one with UseManualTime, so
	// changing the registration means changing the string here.
	Reporter.PrintRatio("whole login, loopback", "BM_WholeLogin/real_time", "BM_ConnectAndHandshake/real_time");
	// The median is empty when a filter left the benchmark out, and then the line is not printed.
	// BM_WholeLogin counts one item per iteration, so the figure is seconds per login: 0.012
	// prints as 12.00 ms.
	if (const std::optional<double> Login = Reporter.Ratios.Median("BM_WholeLogin/real_time"))
		std::printf("  whole login: median %.2f ms (to stay under 50 ms)\n", *Login * 1000.0);
	Reporter.PrintRatio("network log, bit off", "BM_NetLogOff", "BM_EmptyOutOfLineCall");
	Reporter.PrintRatio("network log, bit on", "BM_NetLogOn", "BM_GLogAlone");
	Reporter.PrintRatio(
		"model cache by index, 2000 entries", "BM_ModelCacheGetCacheByIndex", "BM_ModelCacheScanIgnoringCase");
	Reporter.PrintRatio(
		"model cache by name, 2000 entries", "BM_ModelCacheGetCacheByName", "BM_ModelCacheScanIgnoringCase");
	Reporter.PrintRatio("repeated GetClassCache", "BM_ModelCacheGetClassCache", "BM_StaticLoadClassOfTheSamePath");
	Reporter.PrintRatio("five-shot after-image trail (goal 3x)", "BM_AfterImageRender", "BM_AfterImageBezierLoop");
	Reporter.PrintRatio(
		"five-shot trail, against points made before", "BM_AfterImageRender", "BM_AfterImageBezierLoopOfPoints");
	Reporter.PrintRatio(
		"character frame hooks, 500 pawns (goal 3x)", "BM_CharacterFrameHooks500", "BM_CharacterFieldCopies500");
	Reporter.PrintRatio("NewCreature of 500 records", "BM_NewCreature500", "BM_BareSpawnActor500");
	// Per record: the 500 take 500 times as long.
	if (const std::optional<double> Spawn = Reporter.Ratios.Median("BM_NewCreature500"))
		std::printf(
			"  NewCreature of 500 records: median %.2f ms (to stay within a 16.7 ms frame)\n", *Spawn * 500.0 * 1000.0);
	Reporter.PrintRatio("FindSpot's failed search (goal 1.2x)", "BM_FindSpotFailure", "BM_BareLineCheckExtra50");
	Reporter.PrintRatio(
		"MoveManager::Tick without a send (goal 1.5x)", "BM_MoveManagerTickNoSend", "BM_MakeMoveStateAlone");
	Reporter.PrintRatio("TickDispatch of 100,000 mixed messages (goal 1.5x)", "BM_TickDispatchMixed/manual_time",
		"BM_PlainSwitchMixed/manual_time");
	// RunMixed counts each message as an item, so the median is seconds per message and its
	// inverse is the rate: 0.000002 s gives 500000 messages a second.
	if (const std::optional<double> PerMessage = Reporter.Ratios.Median("BM_TickDispatchMixed/manual_time"))
		std::printf("  TickDispatch: median %.0f messages a second (to stay at 100,000 or more)\n", 1.0 / *PerMessage);
	Reporter.PrintRatio("TickDispatch of a 1,000-tell frame, cipher on (goal 1.3x)",
		"BM_TickDispatchTellFrame/manual_time", "BM_GetMsgTellFrame/manual_time");
	Reporter.PrintRatio("options Load plus Save (goal 1.5x)", "BM_OptionLoadSave", "BM_ConfigReadWrite36Keys");

	// The index is both the argument to ZorRequestBenchName and the suffix of the two benchmark
	// names, so request 0 compares BM_RequestFrame/0 with BM_RequestByHand/0.
	for (INT i = 0; i < ZorRequestBenchCount(); i++)
	{
		const std::string Label = appToUtf8(ZorRequestBenchName(i)) + " through the request frame (goal 1.2x)";
		Reporter.PrintRatio(Label.c_str(), "BM_RequestFrame/" + std::to_string(i), "BM_RequestByHand/" + std::to_string(i));
	}
	benchmark::Shutdown();
	UObject::StaticExit();
	return 0;
}
