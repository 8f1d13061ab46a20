# Writes the throw-away account of the main job into the build tree: the login script of the
# test area server and the same account for the headless client, readable by their owner only.
# The user name and the password are drawn with openssl; nothing of them reaches a command line.
#   OUT_DIR  the folder to write (System/TestKeys of the build tree)
#   OPENSSL  the openssl program
cmake_minimum_required(VERSION 3.25)

function(draw_hex bytes out)
  execute_process(COMMAND ${OPENSSL} rand -hex ${bytes} OUTPUT_VARIABLE value
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "openssl rand failed")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

draw_hex(4 user)
draw_hex(16 password)
file(MAKE_DIRECTORY ${OUT_DIR})
set(script ${OUT_DIR}/DemoLogin.script)
set(account ${OUT_DIR}/DemoAccount.ini)
file(WRITE ${script} "# The main job's throw-away account (generated; never commit or print it).\n"
  "account demo-${user} ${password} server-set Aster-Reach 3\n")
file(WRITE ${account} "[DemoAccount]\nUser=demo-${user}\nPassword=${password}\n")
file(CHMOD ${script} ${account} PERMISSIONS OWNER_READ OWNER_WRITE)
