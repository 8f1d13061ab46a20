// The return statements of the server's script (see the folder's README):
//   return-answer token|none
//   reconnect-answer ok|CODE|none|close
// CODE is 1 to 255.
#pragma once

#include "ServerScript.h"

#include <string>
#include <vector>

namespace AreaTest
{

	bool ReturnAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool ReconnectAnswerStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);

}
