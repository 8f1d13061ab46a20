// The test area server's script reader: any text either reads as a script or gives "line N: ...".
#include "FuzzSeeds.h"
#include "ServerScript.h"

#include <cstdint>
#include <string>

std::vector<std::string> ZorFuzzSeeds()
{
	// Each element is one whole script. Adjacent literals join into a single string and only a
	// comma ends a seed, so a comma left out between two seeds still compiles but merges their
	// scripts into one.
	return {
		"cipher on\n"
		"on-connect ZCBindOccuPacket body 07000000\n"
		"on CZTellPacket send ZCTellPacket app 48656c6c6f\n"
		"on-close exit\n",
		"# faults\nsilent off\none-byte-pieces on\nclose-after-handshake-bytes 10\ngarbage-handshake off\n",
		"connection-id 7 65535\nmove-grants outside-window\nserver-time 1234\nmax-app-data 4096\n"
		"connect-answer ZCDisconnectPacket\ntemp-connect-answer 5123 body 01000100\non 30001 exit\n",
		"account demo pw server-set Aster 3\nauth-key hex:4b2d37 code 0 developer 1\n"
		"after-login ZCTellPacket fields w:25801 b:-1 i:4294967295 l:-7 f:1.5 t:hello t: t:hex:2341 z:3\n"
		"after-login 5131 body 07000000 app 0102\n",
		"occupant 7001 -227284 942848 3.1416 fields w:3401 b:0 t:Wolf t:Vargr i:3 f:1.5 i:480 i:12 i:0\n"
		"occupant 4294967295 2147483647 -2147483648 -1.25 app 0b0d\n",
		"after-login ZCTellPacket game-time 720\n"
		"after-login ZCTellPacket music Dawn,Field,hex:2341 -\n"
		"occupant 9 0 0 0 ground-item Sword01 3 10 variant 2 value1 -7 named Burn=7 named Ice=42\n",
		"occupant 10 0 0 0 player-near Mira Elf female job Archer hair hex:4861697202 worn 0:Helm01:3:2 "
		"worn 24:Sword01:10 enchant HPBurn enchant Haste pet Wolf\n",
		"after-login ZCTellPacket player-full Aldric Human male job Warrior hair Hair01 worn 3:Helm01:3:1\n",
		"auth-key K-1\ncharacter Kaelen Human male Warrior 12 last 1700000000 equip 8 Sword01 equip 2 Plate\n"
		"character hex:4d697261 Elf female Archer -3\n",
		"create-answer ok\ndelete-answer 255\nstart-answer 9\n",
		"start-position -227584 942848 1.5\nbefore-bind ZCTellPacket game-time 8650\n"
		"after-moves 3 occupant 7005 1 2 0 player-near Brenna Human female\n"
		"after-moves 4 occupant-move 7005 -227000 942000\nafter-moves 5 occupant-out 7005\n"
		"after-moves 3 ZCTellPacket fields w:3450 i:9\n",
		"return-answer token\nreconnect-answer ok\n",
		"return-answer none\nreconnect-answer 73\nreconnect-answer none\nreconnect-answer close\n",
	};
}

// Input of every size goes to the parser, the empty text included, since there is no early return
// for short data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The script and the error text are made anew for each input, so nothing read from one input
	// can affect the next and a failing input can be replayed alone.
	AreaTest::ServerScript script;
	std::string error;
	// The explicit size is needed because the input has no terminator and may hold zero bytes,
	// which stay part of the text.
	const std::string text(reinterpret_cast<const char*>(data), size);
	// Searching backwards from position 0 can match only at the very start, so this is a prefix
	// test. A refusal that leaves the error empty traps too, while after a success the error is
	// not looked at.
	if (!AreaTest::ParseServerScript(text, script, error) && error.rfind("line ", 0) != 0)
		__builtin_trap();
	return 0;
}
