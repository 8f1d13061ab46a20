// The lobby statements of the server's script (see the folder's README):
//   character NAME RACE male|female JOB LEVEL [last T] [equip PLACE MODEL]...
//   create-answer ok|CODE
//   delete-answer ok|CODE
//   start-answer ok|CODE
// A text is an ASCII word, or hex:HEX for any bytes; CODE is 1 to 255.
#pragma once

#include "ServerScript.h"

#include <string>
#include <vector>

namespace AreaTest
{

	bool CharacterStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool CreateAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool DeleteAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool StartAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);

}
