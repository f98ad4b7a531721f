# Adapts the parser that byacc generated: the trace goes to standard output
# with the prefix "yy", and the trace switch is per thread instead of global.
file(READ ${IN} text)
string(REPLACE "stderr" "stdout" text "${text}")
string(REPLACE "#define YYDEBUGSTR YYPREFIX \"debug\"" "#define YYDEBUGSTR \"yydebug\"" text "${text}")
string(REGEX REPLACE "\nint +yydebug;" "\nstatic thread_local int yydebug;" text "${text}")
string(REGEX REPLACE "\nextern +int +yydebug;" "\n" text "${text}")
file(WRITE ${OUT} "${text}")
