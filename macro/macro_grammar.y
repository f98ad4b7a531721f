/* The grammar of the macro language (an LALR(1) grammar for byacc).
 *
 * The rules are kept in this order on purpose: their numbers are the rule
 * numbers of the parser's trace. Every action builds nodes in the parse tree
 * of the current parse (MacroParser), never in global state, so several
 * parses may run at once. No rule uses the error token: the first token that
 * no state accepts ends the parse with one message. */

%{
#include "macro/macro_parser_impl.h"
/* The state and value stacks hold 500 entries; a deeper text is refused
   with "yacc stack overflow". */
#define YYMAXDEPTH 500
%}

%pure-parser
%parse-param { MacroParser* ctx }
%lex-param { MacroParser* ctx }

%token DIALOG_NAME 257
%token IDENTIFIER_DIM 258
%token F_A_EXPR 259
%token IDENTIFIER_ST 260
%token IDENTIFIER_DIM_ST 261
%token OP_ASSIGN_DIM 262
%token IDENTIFIER_REF 263
%token IDENTIFIER_DIM_REF 264
%token DIM_LIST 265
%token IDENTIFIER 266
%token FUNC_IDENTIFIER 267
%token CONST_INT 268
%token CONST_FLOAT 269
%token CONST_STRING 270
%token CONST_BOOL 271
%token LY_INT 272
%token LY_FLOAT 273
%token LY_VOID 274
%token LY_STRING 275
%token LY_BOOL 276
%token LY_SIGNAL 277
%token LY_EXTERN 278
%token LY_LOCAL 279
%token LY_ARRAY 280
%token LY_VECTOR 281
%token LY_MATRIX 282
%token OP_PLUS 283
%token OP_MINUS 284
%token OP_MINUS_U 285
%token OP_PLUSPLUS 286
%token OP_MINUSMINUS 287
%token OP_MUL 288
%token OP_DIV 289
%token OP_MOD 290
%token OP_AND 291
%token OP_OR 292
%token OP_LE 293
%token OP_GE 294
%token OP_LEQ 295
%token OP_GEQ 296
%token OP_EQ 297
%token OP_NEQ 298
%token OP_ASSIGN 299
%token OP_IFQ 300
%token RETURN 301
%token IF 302
%token ELSE 303
%token WHILE 304
%token DO 305
%token FOR 306
%token BREAK 307
%token CONTINUE 308
%token ERR_NULL 309
%token RETURN_NULL 310
%token LY_SIG_TYPE 311

%start module

%%

module : { ctx->BeginModule(); } file { ctx->EndModule(); }
       ;

file : function_definitionen
     | file function_definitionen
     ;

function_definitionen : function_declarator function_body
                      ;

function_declarator : type_extern type_specifier func_declarator
                        { ctx->AddFunctionDefinition($3.func, $1.ival, $2.ival, nullptr); }
                    | type_extern type_specifier '[' CONST_INT ']' func_declarator
                        { ctx->AddFunctionDefinition($6.func, $1.ival, $2.ival, $4.text); }
                    ;

function_body : '{' stmtlist '}'
                  { ctx->SetFunctionBody(nullptr, $2.stmt); }
              | '{' declaration_list stmtlist '}'
                  { ctx->SetFunctionBody($2.decl, $3.stmt); }
              ;

type_extern : { $$.ival = LY_LOCAL; }
            | LY_EXTERN { $$.ival = LY_EXTERN; }
            ;

func_declarator : FUNC_IDENTIFIER '(' ')'
                    { $$.func = ctx->Func(FUNC_IDENTIFIER, -1, $1.text); }
                | FUNC_IDENTIFIER '(' LY_VOID ')'
                    { $$.func = ctx->Func(FUNC_IDENTIFIER, -1, $1.text); }
                | FUNC_IDENTIFIER '(' func_type_list ')'
                    { $$.func = ctx->Func(FUNC_IDENTIFIER, -1, $1.text, $3.func); }
                ;

func_type_list : func_type_list ',' func_parameter_declarator
                   { $$.func = ctx->Func(',', -1, nullptr, $1.func, $3.func); }
               | func_parameter_declarator
                   { $$.func = ctx->Func(0, -1, nullptr, $1.func); }
               ;

func_parameter_declarator : type_specifier IDENTIFIER
                              { $$.func = ctx->Func(IDENTIFIER, $1.ival, $2.text); }
                          | type_specifier IDENTIFIER '[' CONST_INT ']'
                              { $$.func = ctx->FuncDim(IDENTIFIER_DIM, $1.ival, $2.text, $4.text); }
                          | type_specifier IDENTIFIER OP_LE func_dia_name_list OP_GE
                              { $$.func = ctx->Func(IDENTIFIER, $1.ival, $2.text, $4.func); }
                          | type_specifier '&' IDENTIFIER
                              { $$.func = ctx->Func(IDENTIFIER_REF, $1.ival, $3.text); }
                          | type_specifier '&' IDENTIFIER '[' CONST_INT ']'
                              { $$.func = ctx->FuncDim(IDENTIFIER_DIM_REF, $1.ival, $3.text, $5.text); }
                          | type_specifier '&' IDENTIFIER OP_LE func_dia_name_list OP_GE
                              { $$.func = ctx->Func(IDENTIFIER_REF, $1.ival, $3.text, $5.func); }
                          ;

func_dia_name_list : func_dia_name_list ',' CONST_STRING
                       { $$.func = ctx->Func(DIALOG_NAME, -1, $3.text, $1.func); }
                   | CONST_STRING
                       { $$.func = ctx->Func(DIALOG_NAME, -1, $1.text); }
                   ;

declaration_list : declaration_list declaration
                     { $$.decl = ctx->Decl(0, nullptr, $1.decl, $2.decl); }
                 | declaration
                     { $$.decl = ctx->Decl(-1, nullptr, $1.decl); }
                 ;

declaration : type_specifier init_declarator_list ';'
                { $$.decl = ctx->Decl($1.ival, nullptr, $2.decl); }
            ;

init_declarator_list : init_declarator_list ',' init_declarator
                         { $$.decl = ctx->Decl(',', nullptr, $1.decl, $3.decl); }
                     | init_declarator
                         { $$.decl = ctx->Decl(-1, nullptr, $1.decl); }
                     ;

init_declarator : IDENTIFIER
                    { $$.decl = ctx->Decl(IDENTIFIER, $1.text); }
                | IDENTIFIER '[' CONST_INT ']'
                    { $$.decl = ctx->DeclDim($1.text, $3.text); }
                ;

type_specifier : LY_INT { $$.ival = LY_INT; }
               | LY_FLOAT { $$.ival = LY_FLOAT; }
               | LY_VOID { $$.ival = LY_VOID; }
               | LY_STRING { $$.ival = LY_STRING; }
               | LY_BOOL { $$.ival = LY_BOOL; }
               | LY_SIGNAL { $$.ival = LY_SIGNAL; }
               ;

stmtlist : stmtlist stmt
             { $$.stmt = ctx->Stmt(0, nullptr, $1.stmt, $2.stmt); }
         | stmt
             { $$.stmt = ctx->Stmt(0, nullptr, $1.stmt); }
         ;

stmt : IDENTIFIER OP_ASSIGN expr ';'
         { $$.stmt = ctx->Stmt(OP_ASSIGN, $1.text, $3.stmt); }
     | IDENTIFIER '[' expr ']' OP_ASSIGN expr ';'
         { $$.stmt = ctx->Stmt(OP_ASSIGN_DIM, $1.text, $3.stmt, $6.stmt); }
     | IDENTIFIER exprOne ';'
         { $$.stmt = ctx->Stmt(OP_ASSIGN, $1.text, $2.stmt); }
     | IDENTIFIER '[' expr ']' exprOne ';'
         { $$.stmt = ctx->Stmt(OP_ASSIGN_DIM, $1.text, $3.stmt, $5.stmt); }
     | expr ';'
         { $$.stmt = $1.stmt; }
     | WHILE exprOp '{' stmtlist '}'
         { $$.stmt = ctx->Stmt(WHILE, nullptr, $2.stmt, $4.stmt); }
     | DO '{' stmtlist '}' WHILE exprOp ';'
         { $$.stmt = ctx->Stmt(DO, nullptr, $6.stmt, $3.stmt); }
     | IF exprOp '{' stmtlist '}' ELSE '{' stmtlist '}'
         { $$.stmt = ctx->Stmt(IF, nullptr, $2.stmt, $4.stmt, $8.stmt); }
     | IF exprOp '{' stmtlist '}'
         { $$.stmt = ctx->Stmt(IF, nullptr, $2.stmt, $4.stmt); }
     | RETURN ';'
         { $$.stmt = ctx->Stmt(RETURN, nullptr); }
     | RETURN expr ';'
         { $$.stmt = ctx->Stmt(RETURN, nullptr, $2.stmt); }
     | RETURN ERR_NULL ';'
         { $$.stmt = ctx->Stmt(RETURN_NULL, nullptr); }
     ;

exprOp : '(' exprOp OP_AND exprOp ')' { $$.stmt = ctx->Stmt(OP_AND, nullptr, $2.stmt, $4.stmt); }
       | '(' exprOp OP_OR exprOp ')' { $$.stmt = ctx->Stmt(OP_OR, nullptr, $2.stmt, $4.stmt); }
       | '(' expr OP_LE expr ')' { $$.stmt = ctx->Stmt(OP_LE, nullptr, $2.stmt, $4.stmt); }
       | '(' expr OP_GE expr ')' { $$.stmt = ctx->Stmt(OP_GE, nullptr, $2.stmt, $4.stmt); }
       | '(' expr OP_LEQ expr ')' { $$.stmt = ctx->Stmt(OP_LEQ, nullptr, $2.stmt, $4.stmt); }
       | '(' expr OP_GEQ expr ')' { $$.stmt = ctx->Stmt(OP_GEQ, nullptr, $2.stmt, $4.stmt); }
       | '(' expr OP_EQ expr ')' { $$.stmt = ctx->Stmt(OP_EQ, nullptr, $2.stmt, $4.stmt); }
       | '(' expr OP_NEQ expr ')' { $$.stmt = ctx->Stmt(OP_NEQ, nullptr, $2.stmt, $4.stmt); }
       ;

expr : '[' faktor_list ']' { $$.stmt = ctx->Stmt(DIM_LIST, nullptr, $2.stmt); }
     | expr OP_PLUS term { $$.stmt = ctx->Stmt(OP_PLUS, nullptr, $1.stmt, $3.stmt); }
     | expr OP_MINUS term { $$.stmt = ctx->Stmt(OP_MINUS, nullptr, $1.stmt, $3.stmt); }
     | OP_MINUS term { $$.stmt = ctx->Stmt(OP_MINUS_U, nullptr, $2.stmt); }
     | term { $$.stmt = $1.stmt; }
     ;

exprOne : OP_PLUSPLUS { $$.stmt = ctx->Stmt(OP_PLUSPLUS, nullptr); }
        | OP_MINUSMINUS { $$.stmt = ctx->Stmt(OP_MINUSMINUS, nullptr); }
        ;

term : term OP_MUL faktor { $$.stmt = ctx->Stmt(OP_MUL, nullptr, $1.stmt, $3.stmt); }
     | term OP_DIV faktor { $$.stmt = ctx->Stmt(OP_DIV, nullptr, $1.stmt, $3.stmt); }
     | term OP_MOD faktor { $$.stmt = ctx->Stmt(OP_MOD, nullptr, $1.stmt, $3.stmt); }
     | faktor { $$.stmt = $1.stmt; }
     ;

faktor : '(' expr ')' { $$.stmt = ctx->Stmt('(', nullptr, $2.stmt); }
       | CONST_INT { $$.stmt = ctx->Stmt(CONST_INT, $1.text); }
       | CONST_FLOAT { $$.stmt = ctx->Stmt(CONST_FLOAT, $1.text); }
       | CONST_STRING { $$.stmt = ctx->Stmt(CONST_STRING, $1.text); }
       | CONST_BOOL { $$.stmt = ctx->Stmt(CONST_BOOL, $1.text); }
       | IDENTIFIER { $$.stmt = ctx->Stmt(IDENTIFIER, $1.text); }
       | IDENTIFIER '[' expr ']' { $$.stmt = ctx->Stmt(IDENTIFIER_DIM, $1.text, $3.stmt); }
       | IDENTIFIER '.' st_ident { $$.stmt = ctx->Stmt(IDENTIFIER_ST, $1.text, $3.stmt); }
       | IDENTIFIER '[' expr ']' '.' st_ident
           { $$.stmt = ctx->Stmt(IDENTIFIER_DIM_ST, $1.text, $3.stmt, $6.stmt); }
       | FUNC_IDENTIFIER '(' ')' { $$.stmt = ctx->Stmt(FUNC_IDENTIFIER, $1.text); }
       | FUNC_IDENTIFIER '(' a_expr_list ')' { } { $$.stmt = ctx->Stmt(FUNC_IDENTIFIER, $1.text, $3.stmt); }
       ;

st_ident : FUNC_IDENTIFIER { $$.stmt = ctx->Stmt(FUNC_IDENTIFIER, $1.text); }
         ;

a_expr_list : expr { $$.stmt = ctx->Stmt(F_A_EXPR, nullptr, $1.stmt); }
            | a_expr_list ',' expr { $$.stmt = ctx->Stmt(',', nullptr, $1.stmt, $3.stmt); }
            ;

faktor_list : faktor { $$.stmt = ctx->Stmt(F_A_EXPR, nullptr, $1.stmt); }
            | faktor_list ',' faktor { $$.stmt = ctx->Stmt(',', nullptr, $1.stmt, $3.stmt); }
            ;

%%
