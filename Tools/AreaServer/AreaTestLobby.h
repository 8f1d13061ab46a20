// The lobby the test server keeps after a successful login: the notice 3001 and the character
// list 3002, then the answers to the lobby requests a CZTellPacket carries in the lobby form
// (16-bit id, int32 0, the fields):
//   1002 create: name, race, sex byte, hair, two texts, castle, job  -> 5002
//   1003 delete: name                                                -> 5003
//   1004 start play: name [, job-changed byte]                       -> 5004
// A create fails with 14 for a listed name, 44 for a name that is no plain word (ASCII letters
// and digits), else adds the character; a delete or a start succeeds for a listed name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{

	namespace LobbyMessage
	{
		inline constexpr uint16_t Notice = 3001;
		inline constexpr uint16_t CharacterList = 3002;
		inline constexpr uint16_t Create = 1002;
		inline constexpr uint16_t Delete = 1003;
		inline constexpr uint16_t StartPlay = 1004;
		inline constexpr uint16_t CreateReply = 5002;
		inline constexpr uint16_t DeleteReply = 5003;
		inline constexpr uint16_t StartPlayReply = 5004;
	}

	namespace LobbyCode
	{
		inline constexpr int Success = 0;
		inline constexpr int Failed = 1; // an unlisted name, a full list or a request that does not read
		inline constexpr int NameTaken = 14;
		inline constexpr int NameNotPlain = 44;
	}

	inline constexpr int LobbyBodyPlaces = 25;
	inline constexpr size_t MaxLobbyCharacters = 127; // the list's count byte is signed

	struct LobbyEquip
	{
		int Place = 0; // 0..24
		std::string Model;
	};

	// Texts are bytes in the client's code page.
	struct LobbyCharacter
	{
		std::string Name;
		std::string Race;
		bool Male = false;
		std::string Job;
		int32_t Level = 0;
		int32_t LastTime = 0; // seconds since 1970, 0 for never
		std::string Hair;
		std::string Castle;
		std::vector<LobbyEquip> Equipment; // in place order, each place at most once
	};

	struct LobbyOptions
	{
		// Off: no list after a login and no lobby request is taken (every lobby statement of
		// the script switches it on).
		bool Enabled = false;
		std::vector<LobbyCharacter> Characters; // each session starts its lobby with these
		// Answers in place of the decided ones: 0 success, else that failure code (1 to 255).
		std::optional<int> CreateAnswer;
		std::optional<int> DeleteAnswer;
		std::optional<int> StartAnswer;
	};

	// One lobby request as the server took it.
	struct LobbyRequest
	{
		int Session = 0;
		uint16_t Message = 0; // 1002, 1003 or 1004
		bool Complete = false; // every field read
		std::string Name;
		LobbyCharacter Created; // 1002: the character asked for
		std::optional<uint8_t> JobChanged; // 1004: the trailing byte, when sent
		int Result = 0; // the code answered (0 success)
	};

}
