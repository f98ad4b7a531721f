# Adapts the parser that byacc generated: the trace goes to standard output
# in the classic yacc form ("yydebug: state 3, reading 266 (IDENTIFIER)"), without
# byacc's stack-depth field, and the trace switch is per thread instead of global.
file(READ ${IN} text)
string(REPLACE "stderr" "stdout" text "${text}")
string(REPLACE "#define YYDEBUGSTR YYPREFIX \"debug\"" "#define YYDEBUGSTR \"yy\"" text "${text}")
string(REPLACE "\"%s[%d]: " "\"%sdebug: " text "${text}")
string(REPLACE "YYDEBUGSTR, yydepth" "YYDEBUGSTR" text "${text}")
string(REPLACE "reading token %d" "reading %d" text "${text}")
string(REPLACE "to final state %d" "to state %d" text "${text}")
string(REPLACE "fprintf(stdout, \"%sdebug[<# of symbols on state stack>]\\n\", YYPREFIX);" "(void)0;" text "${text}")
string(REPLACE "fprintf(stdout, \"%sdebug: stack size increased to %d\\n\", YYPREFIX, newsize);" "(void)0;" text "${text}")
string(REGEX REPLACE "\nint +yydebug;" "\nstatic thread_local int yydebug;" text "${text}")
string(REGEX REPLACE "\nextern +int +yydebug;" "\n" text "${text}")
file(WRITE ${OUT} "${text}")
