// The client options' Load plus Save of Setting.ini, against reading and writing the same 36
// keys through GConfig alone (the same file, sections and types, then the same flush).
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
	// A configuration cache whose base folder is a fresh folder with Setting.ini written once.
	class FBenchSettings
	{
	public:
		FBenchSettings()
		{
			// The null test comes first, so *Base is only read when TMPDIR is set; a TMPDIR that
			// is set but empty falls back to /tmp as well.
			const char* Base = std::getenv("TMPDIR");
			std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/zoroptionbench-XXXXXX";
			// mkdtemp creates the folder and writes its final name over the six X's in Template's
			// own buffer, so Template is the real path only after the call. When it fails, Root
			// stays empty.
			if (mkdtemp(Template.data()))
				Root = Template + "/";
			appSetBaseDir(*appFromUtf8(Root.c_str()));
			// The previous global cache is kept for the destructor. GConfig is switched before
			// Option is constructed, so both its construction and its Init run with the bench's
			// cache in place.
			Saved = GConfig;
			Config = std::make_unique<FConfigCacheIni>();
			Config->Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
			GConfig = Config.get();
			Option = ConstructObject<UZorvanthaOption>();
			Option->Init();
		}
		~FBenchSettings()
		{
			// Option goes while GConfig still points at Config, and GConfig is put back before
			// Config is freed, so the global never holds a dead pointer.
			delete Option;
			GConfig = Saved;
			Config.reset();
			appSetBaseDir(nullptr);
			// The error_code overload reports a failure instead of throwing; an exception leaving
			// a destructor would end the program.
			std::error_code Ignored;
			std::filesystem::remove_all(Root, Ignored);
		}

		std::string Root;
		FConfigCache* Saved = nullptr;
		std::unique_ptr<FConfigCacheIni> Config;
		UZorvanthaOption* Option = nullptr;
	};

	struct FKey
	{
		const TCHAR* Section;
		const TCHAR* Key;
		char Type; // s text, b boolean, i integer, f real
	};
	// The order matters: row 34 is CameraTurnSpeed, the value the second benchmark reads back as
	// Reals[34]. Resolution is the only text row, which is why one FString is enough there.
	const FKey Keys[] = {{TEXT("Screen"), TEXT("Resolution"), 's'}, {TEXT("Screen"), TEXT("Fullscreen"), 'b'},
		{TEXT("Screen"), TEXT("RenderSky"), 'b'}, {TEXT("Screen"), TEXT("ShadowType"), 'i'},
		{TEXT("Screen"), TEXT("ShadowDist"), 'f'}, {TEXT("Screen"), TEXT("UseGraphicCursor"), 'b'},
		{TEXT("Screen"), TEXT("FogRatio"), 'f'}, {TEXT("Screen"), TEXT("FilterDistance"), 'f'},
		{TEXT("Sound"), TEXT("ListenMusic"), 'b'}, {TEXT("Sound"), TEXT("MusicVolume"), 'f'},
		{TEXT("Sound"), TEXT("ListenSound"), 'b'}, {TEXT("Sound"), TEXT("SoundVolume"), 'f'},
		{TEXT("Game"), TEXT("ShowTooltip"), 'b'}, {TEXT("Game"), TEXT("TraceCamera"), 'b'},
		{TEXT("Game"), TEXT("ViewType"), 'i'}, {TEXT("Game"), TEXT("ShowNameAlways"), 'b'},
		{TEXT("Game"), TEXT("ListenPartyInvite"), 'b'}, {TEXT("Game"), TEXT("ListenPartyJoin"), 'b'},
		{TEXT("Game"), TEXT("ListenClanInvite"), 'b'}, {TEXT("Game"), TEXT("ListenClanJoin"), 'b'},
		{TEXT("Game"), TEXT("ListenExchangeRequest"), 'b'}, {TEXT("Game"), TEXT("PinMinimap"), 'b'},
		{TEXT("Game"), TEXT("ArmHelmet"), 'b'}, {TEXT("Game"), TEXT("ShowNpcName"), 'b'},
		{TEXT("Game"), TEXT("ShowMonsterName"), 'b'}, {TEXT("Game"), TEXT("ShowItemName"), 'b'},
		{TEXT("Chatting"), TEXT("ListenMessage"), 'b'}, {TEXT("Chatting"), TEXT("ListenShout"), 'b'},
		{TEXT("Chatting"), TEXT("ListenWhisper"), 'b'}, {TEXT("Chatting"), TEXT("ListenTip"), 'b'},
		{TEXT("Chatting"), TEXT("EraseMessage"), 'b'}, {TEXT("Control"), TEXT("Turn180"), 'i'},
		{TEXT("Control"), TEXT("Turn180KeyboardOnly"), 'b'}, {TEXT("Control"), TEXT("RotateView"), 'i'},
		{TEXT("Control"), TEXT("CameraTurnSpeed"), 'f'}, {TEXT("Control"), TEXT("UseEdgeTurn"), 'i'}};
}

static void BM_OptionLoadSave(benchmark::State& State)
{
	FBenchSettings Bench;
	for (auto _ : State)
	{
		Bench.Option->Load(nullptr);
		benchmark::DoNotOptimize(Bench.Option->CameraTurnSpeed);
	}
	// One item is a whole round over the options, not one key, so the two rates compare directly.
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_OptionLoadSave);

static void BM_ConfigReadWrite36Keys(benchmark::State& State)
{
	FBenchSettings Bench;
	const TCHAR* File = TEXT("Setting.ini");
	for (auto _ : State)
	{
		FString Text;
		// Each array is indexed by the key's place in Keys, so a key uses one slot in the array of
		// its type: key 34 fills Reals[34], while Bools[34] and Ints[34] stay 0.
		UBOOL Bools[36] = {};
		INT Ints[36] = {};
		FLOAT Reals[36] = {};
		// The literal 36 must equal the number of rows in Keys; a new row means changing the three
		// arrays and both loops.
		for (INT i = 0; i < 36; i++)
		{
			const FKey& Key = Keys[i];
			if (Key.Type == 's')
				GConfig->GetString(Key.Section, Key.Key, Text, File);
			else if (Key.Type == 'b')
				GConfig->GetBool(Key.Section, Key.Key, Bools[i], File);
			else if (Key.Type == 'i')
				GConfig->GetInt(Key.Section, Key.Key, Ints[i], File);
			else
				GConfig->GetFloat(Key.Section, Key.Key, Reals[i], File);
		}
		for (INT i = 0; i < 36; i++)
		{
			const FKey& Key = Keys[i];
			if (Key.Type == 's')
				GConfig->SetString(Key.Section, Key.Key, *Text, File);
			else if (Key.Type == 'b')
				GConfig->SetBool(Key.Section, Key.Key, Bools[i], File);
			else if (Key.Type == 'i')
				GConfig->SetInt(Key.Section, Key.Key, Ints[i], File);
			else
				GConfig->SetFloat(Key.Section, Key.Key, Reals[i], File);
		}
		// Flushing inside the timed loop makes its cost part of every round.
		GConfig->Flush(0, File);
		benchmark::DoNotOptimize(Reals[34]);
	}
	State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_ConfigReadWrite36Keys);
