// Translation of function bodies into statement arrays in three-address form.
#include <algorithm>
#include <climits>

#include "macro/macro_compiler.h"
#include "macro/macro_tokens.h"

namespace {

// A null node counts as simple too; TranslateOperand then leaves the operand as it was.
bool IsSimple(const stmt_node* n) {
  if (!n) return true;
  switch (n->kind) {
    case IDENTIFIER: case IDENTIFIER_DIM: case IDENTIFIER_ST: case IDENTIFIER_DIM_ST:
    case CONST_INT: case CONST_FLOAT: case CONST_STRING: case CONST_BOOL:
      return true;
    default:
      return false;
  }
}

bool IsArithmetic(int kind) {
  return kind == OP_PLUS || kind == OP_MINUS || kind == OP_MUL || kind == OP_DIV || kind == OP_MOD;
}

// Relies on OP_AND (291) to OP_NEQ (298) being consecutive numbers that all denote condition
// operators.
bool IsConditionOperator(int kind) { return kind >= OP_AND && kind <= OP_NEQ; }

int16_t Line16(int line) { return static_cast<int16_t>(std::min(line, static_cast<int>(INT16_MAX))); }

// The elements of a ',' chain that leans left, in source order; false when
// the chain is malformed.
bool ChainElements(stmt_node* list, std::vector<stmt_node*>* out) {
  // For F(x, y, z) the top ',' node holds z in its b and the rest in its a; the innermost node,
  // F_A_EXPR, holds x. The walk collects z, y, x and the reversal restores the source order. A
  // missing element makes the chain malformed.
  out->clear();
  stmt_node* n = list;
  while (n && n->kind == ',') {
    out->push_back(n->b);
    n = n->a;
  }
  if (!n || n->kind != F_A_EXPR) return false;
  out->push_back(n->a);
  std::reverse(out->begin(), out->end());
  return std::all_of(out->begin(), out->end(), [](stmt_node* e) { return e != nullptr; });
}

void FillParents(stmt_node* root) {
  std::vector<stmt_node*> stack{root};
  while (!stack.empty()) {
    stmt_node* n = stack.back();
    stack.pop_back();
    if (!n) continue;
    for (stmt_node* c : {n->a, n->b, n->c})
      if (c) {
        c->parent = n;
        stack.push_back(c);
      }
  }
}

CTovMacroDecl IntegerOne(int line) {
  CTovMacroDecl one;
  one.Name = "1";
  one.Type = CONST_INT;
  one.Dimension = 1;
  one.Line = Line16(line);
  return one;
}

}  // namespace

// The statements grow in a working list and move into the vector at the end. The methods below
// insert items before a position they hold and keep references into items meanwhile, so the list
// type must keep iterators and references valid on insertion. list_ points to a local and is
// cleared before that local dies.
void CTovMacroCompiler::TranslateBody(stmt_node* tree, CTovMacroFunction* f) {
  FillParents(tree);
  ItemList list;
  list_ = &list;
  TranslateStatements(tree);
  f->Statements.assign(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  list_ = nullptr;
}

CTovMacroCompiler::ItemPos CTovMacroCompiler::AppendItem() {
  list_->emplace_back();
  return std::prev(list_->end());
}

CTovMacroDecl CTovMacroCompiler::TemporaryOperand(int16_t slot, int line) const {
  CTovMacroDecl d;
  d.Slot = slot;
  d.Line = Line16(line);
  return d;
}

// The temporary gets an item of its own ahead of the item that uses it, so that its value is there
// when it is read. Each one takes a fresh number from next_slot_, as do the results of InsertCall.
CTovMacroCompiler::ItemPos CTovMacroCompiler::InsertTemporary(ItemPos before, int line) {
  ItemPos t = list_->emplace(before);
  t->Kind = OP_ASSIGN;
  t->Operation.emplace();
  t->Operation->Target = TemporaryOperand(static_cast<int16_t>(next_slot_++), line);
  return t;
}

CTovMacroCompiler::ItemPos CTovMacroCompiler::InsertCall(ItemPos before, int line) {
  ItemPos c = list_->emplace(before);
  c->Kind = FUNC_IDENTIFIER;
  c->Call.emplace();
  c->Call->Result = TemporaryOperand(static_cast<int16_t>(next_slot_++), line);
  return c;
}

// Parameters are searched first, so a parameter hides a local of the same name.
const CTovMacroVar* CTovMacroCompiler::FindVariable(const std::string& name) const {
  for (const auto& p : current_->Head.Params)
    if (p.Name == name) return &p;
  for (const auto& l : current_->Locals)
    if (l.Name == name) return &l;
  return nullptr;
}

int CTovMacroCompiler::FindAttribute(const std::string& name) {
  for (int row = 0; row < kMacroAttributeCount; ++row)
    if (name == kMacroAttributes[static_cast<size_t>(row)].Name) return row;
  return -1;
}

// A statement chain leans left: a node of kind 0 holds the last statement in b and the earlier
// ones in a, so the walk meets them backwards. A node of kind 0 without b ends the walk, and its
// a, if present, is the first statement.
void CTovMacroCompiler::TranslateStatements(stmt_node* node) {
  std::vector<stmt_node*> statements;
  stmt_node* n = node;
  while (n && n->kind == 0) {
    if (!n->b) {
      n = n->a;
      break;
    }
    statements.push_back(n->b);
    n = n->a;
  }
  if (n) statements.push_back(n);
  std::reverse(statements.begin(), statements.end());

  for (stmt_node* s : statements) {
    switch (s->kind) {
      case OP_ASSIGN:
      case OP_ASSIGN_DIM:
        TranslateAssignment(s);
        break;
      case FUNC_IDENTIFIER: {
        ItemPos it = AppendItem();
        it->Kind = FUNC_IDENTIFIER;
        it->Call.emplace();
        it->Call->Result.Line = Line16(s->line);
        TranslateCall(s, *it->Call, it);
        break;
      }
      case RETURN:
      case RETURN_NULL:
        TranslateReturn(s);
        break;
      case IF:
        TranslateIf(s);
        break;
      case WHILE:
      case DO:
        TranslateLoop(s);
        break;
      default:
        ReportError("Incorrect statement!", nullptr, s->line);
        break;
    }
  }
}

void CTovMacroCompiler::TranslateAssignment(stmt_node* node) {
  // Appended first, so that the items for the index and the operands can be inserted before it.
  ItemPos it = AppendItem();
  const CTovMacroVar* var = FindVariable(node->text);
  if (!var) {
    ReportError("Can't find the declaration of (%s)!", node->text, node->line);
    return;
  }
  const bool element = node->kind == OP_ASSIGN_DIM;
  stmt_node* value = element ? node->b : node->a;
  CTovMacroDecl target = static_cast<const CTovMacroDecl&>(*var);
  // Messages about the statement name its own line, not the declaration's.
  target.Line = Line16(node->line);
  // Must come before target is copied into the operation. In a[i + 1]++ both the target and the
  // left operand are such copies and share one index temporary, so i + 1 is computed once.
  if (element) TranslateIndex(node->a, target, it);
  if (!value) return;

  // A call writes straight into the variable: x = F(y) becomes one item without a temporary for
  // the result.
  if (value->kind == FUNC_IDENTIFIER) {
    it->Kind = FUNC_IDENTIFIER;
    it->Call.emplace();
    it->Call->Result = target;
    TranslateCall(value, *it->Call, it);
    return;
  }
  it->Kind = element ? OP_ASSIGN_DIM : OP_ASSIGN;
  it->Operation.emplace();
  CTovMacroOperation& op = *it->Operation;
  op.Target = target;
  // An increment is stored as an addition: x++ becomes x = x + 1.
  if (value->kind == OP_PLUSPLUS || value->kind == OP_MINUSMINUS) {
    op.Operator = static_cast<int16_t>(value->kind == OP_PLUSPLUS ? OP_PLUS : OP_MINUS);
    op.Left = target;
    op.Right = IntegerOne(node->line);
    return;
  }
  TranslateExpression(value, op, Side::Left, it);
}

// Writes the top of the expression into op and nested parts into items before at. For x = a + b *
// c, TranslateBinary first makes t = b * c, then completes x = a + t. Parentheses add nothing, as
// the tree already holds the grouping. side matters only for a plain operand.
void CTovMacroCompiler::TranslateExpression(stmt_node* node, CTovMacroOperation& op, Side side, ItemPos at) {
  if (!node) return;
  if (node->kind == '(') {
    TranslateExpression(node->a, op, side, at);
  } else if (node->kind == DIM_LIST) {
    TranslateVector(node, op, at);
  } else if (node->kind == OP_MINUS_U) {
    op.Operator = OP_MINUS_U;
    TranslateComputedOperand(node->a, op.Left, at, true, false);
  } else if (IsArithmetic(node->kind)) {
    TranslateBinary(node, op, at, false);
  } else {
    TranslateOperand(node, side == Side::Left ? op.Left : op.Right, at);
  }
}

void CTovMacroCompiler::TranslateBinary(stmt_node* node, CTovMacroOperation& op, ItemPos at, bool conditions) {
  // The right side goes first, and both sides insert directly before at, so in F(x) + G(y) the
  // call of G stands ahead of that of F. Swapping the two lines would change the order of the
  // items and their slots.
  TranslateComputedOperand(node->b, op.Right, at, true, conditions);
  op.Operator = static_cast<int16_t>(node->kind);
  TranslateComputedOperand(node->a, op.Left, at, true, conditions);
}

// A simple operand is filled in place; a call or expression gets an item before at, and the
// operand then names its slot. calls tells whether the node itself may be a call. Arguments pass
// false, so F(G(x)) is reported as a syntax error, while F(G(x) + 1) is accepted because that call
// sits below a binary operator.
void CTovMacroCompiler::TranslateComputedOperand(stmt_node* node, CTovMacroDecl& operand, ItemPos at,
                                                 bool calls, bool conditions) {
  if (IsSimple(node)) {
    TranslateOperand(node, operand, at);
    return;
  }
  if (conditions && node->kind == DIM_LIST) {
    ReportError("Incorrect statement!", nullptr, node->line);
    return;
  }
  if (calls && node->kind == FUNC_IDENTIFIER) {
    ItemPos c = InsertCall(at, node->line);
    TranslateCall(node, *c->Call, c);
    operand = TemporaryOperand(c->Call->Result.Slot, node->line);
    return;
  }
  ItemPos t = InsertTemporary(at, node->line);
  // For a < b && c > d this gives t1 = c > d, t2 = a < b and then t2 && t1. Outside conditions
  // such operators end up in TranslateOperand, which reports them.
  if (conditions && IsConditionOperator(node->kind))
    TranslateBinary(node, *t->Operation, t, true);
  else
    TranslateExpression(node, *t->Operation, Side::Left, t);
  operand = TemporaryOperand(t->Operation->Target.Slot, node->line);
}

void CTovMacroCompiler::TranslateOperand(stmt_node* node, CTovMacroDecl& operand, ItemPos at) {
  if (!node) return;
  operand.Line = Line16(node->line);
  switch (node->kind) {
    case IDENTIFIER:
    case IDENTIFIER_DIM:
    case IDENTIFIER_ST:
    case IDENTIFIER_DIM_ST: {
      operand.Name = node->text;
      const CTovMacroVar* v = FindVariable(node->text);
      if (!v) {
        ReportError("Can't find the declaration of (%s)!", node->text, node->line);
        operand.Slot = -1;
        return;
      }
      operand.Slot = v->Slot;
      operand.Dimension = v->Dimension;
      operand.Type = v->Type;
      // The attribute's type replaces that of the signal: s.Size gets type LY_INT and Attribute 0.
      // For an array element a holds the index, so the attribute is in b.
      if (node->kind == IDENTIFIER_ST || node->kind == IDENTIFIER_DIM_ST) {
        stmt_node* attr = node->kind == IDENTIFIER_ST ? node->a : node->b;
        if (v->Type != LY_SIGNAL) {
          ReportError("Syntax error!", nullptr, node->line);
        } else {
          std::string name = attr ? attr->text : std::string();
          int row = FindAttribute(name);
          if (row < 0) {
            ReportError("Incorrect function (%s) for this type!", name, node->line);
          } else {
            operand.Attribute = static_cast<int16_t>(row);
            operand.Type = static_cast<uint16_t>(kMacroAttributes[static_cast<size_t>(row)].Type);
          }
        }
      }
      if (node->kind == IDENTIFIER_DIM || node->kind == IDENTIFIER_DIM_ST) TranslateIndex(node->a, operand, at);
      return;
    }
    case CONST_INT:
    case CONST_FLOAT:
    case CONST_STRING:
    case CONST_BOOL:
      operand.Type = static_cast<uint16_t>(node->kind);
      operand.Name = node->text;
      operand.Dimension = 1;
      return;
    case OP_PLUSPLUS:
    case OP_MINUSMINUS:
      operand = IntegerOne(node->line);
      return;
    default:
      ReportError("Syntax error!", nullptr, node->line);
      return;
  }
}

// A constant is stored as a number, a variable by its slot, and any other index is computed into a
// temporary before at: a[i + 1] gives t = i + 1 and the slot of t. A constant above
// kMacroMaxDimension - 1 is reported and leaves 0. A variable must be a single int.
void CTovMacroCompiler::TranslateIndex(stmt_node* node, CTovMacroDecl& operand, ItemPos at) {
  if (!node) return;
  CTovMacroIndex& index = operand.Index;
  if (node->kind == CONST_INT) {
    long v = MacroDecimalValue(node->text);
    index.Kind = CONST_INT;
    index.Constant = 0;
    if (v > kMacroMaxDimension - 1)
      ReportError("Dimension out of range (%s)!", node->text, node->line);
    else
      index.Constant = static_cast<uint16_t>(v);
    return;
  }
  if (node->kind == IDENTIFIER) {
    const CTovMacroVar* v = FindVariable(node->text);
    index.Kind = LY_INT;
    if (!v) {
      ReportError("Can't find the declaration of (%s)!", node->text, node->line);
      return;
    }
    index.Variable = v->Slot;
    index.Kind = v->Type;
    if (v->Type != LY_INT || v->Dimension != 1)
      ReportError("Dimension out of range (%s)!", node->text, node->line);
    return;
  }
  ItemPos t = InsertTemporary(at, node->line);
  TranslateExpression(node, *t->Operation, Side::Left, t);
  index.Variable = t->Operation->Target.Slot;
  index.Kind = 0;  // settled when the temporary's type is known
}

// Makes one assignment per element. The first element uses the item at, whose operation must
// already exist, and each further one goes before the previous. The literal 1, 2, 3 assigned to v
// thus gives v[2] = 3, v[1] = 2, v[0] = 1 in this order.
void CTovMacroCompiler::TranslateVector(stmt_node* node, CTovMacroOperation& op, ItemPos at) {
  std::vector<stmt_node*> elements;
  if (!ChainElements(node->a, &elements)) {
    ReportError("Syntax error!", nullptr, node->line);
    return;
  }
  const CTovMacroDecl base = op.Target;
  std::vector<ItemPos> items;
  ItemPos prev = at;
  for (size_t p = 0; p < elements.size(); ++p) {
    ItemPos it = at;
    if (p > 0) {
      it = list_->emplace(prev);
      it->Kind = at->Kind;
      it->Operation.emplace();
      it->Operation->Target = base;
    }
    CTovMacroOperation& o = *it->Operation;
    o.Operator = -1;
    o.Target.Index = CTovMacroIndex{};
    o.Target.Index.Kind = CONST_INT;
    o.Target.Index.Constant = static_cast<uint16_t>(std::min<size_t>(p, kMacroMaxDimension - 1));
    if (p > static_cast<size_t>(kMacroMaxDimension - 1))
      ReportError("Dimension out of range (%s)!", base.Name, node->line);
    stmt_node* e = elements[p];
    if (e->kind == IDENTIFIER || e->kind == IDENTIFIER_DIM || e->kind == CONST_INT || e->kind == CONST_FLOAT ||
        e->kind == CONST_STRING || e->kind == CONST_BOOL)
      TranslateOperand(e, o.Left, it);
    else
      ReportError("Incorrect statement!", nullptr, e->line);
    items.push_back(it);
    prev = it;
  }
  // The length of the literal replaces the declared dimension in the target of each item: 3 for
  // three elements.
  for (ItemPos it : items) it->Operation->Target.Dimension = static_cast<uint16_t>(elements.size());
}

void CTovMacroCompiler::TranslateCall(stmt_node* node, CTovMacroCall& call, ItemPos at) {
  call.Name = node->text;
  if (!node->a) return;
  std::vector<stmt_node*> args;
  if (!ChainElements(node->a, &args)) {
    ReportError("Syntax error!", nullptr, node->line);
    return;
  }
  if (args.size() > static_cast<size_t>(kMacroMaxArguments)) {
    ReportError("The number of parameters in function (%s) is not correct!", call.Name, node->line);
    return;
  }
  // Sized in full first, as each argument is filled through a reference to its element. Argument
  // temporaries stand from left to right, unlike those of a binary operator.
  call.Args.resize(args.size());
  for (size_t k = 0; k < args.size(); ++k) TranslateComputedOperand(args[k], call.Args[k], at, false, false);
}

void CTovMacroCompiler::TranslateReturn(stmt_node* node) {
  ItemPos it = AppendItem();
  it->Kind = RETURN;
  it->Value.emplace();
  CTovMacroDecl& value = *it->Value;
  value.Line = Line16(node->line);
  // A null result takes a fresh slot and the dimension declared for the function's result.
  if (node->kind == RETURN_NULL) {
    value.Name = "NULL";
    value.Type = LY_SIGNAL;
    value.Dimension = current_->Head.Result.Dimension;
    value.Slot = static_cast<int16_t>(next_slot_++);
    return;
  }
  if (!node->a) {
    value.Type = LY_VOID;
    return;
  }
  TranslateComputedOperand(node->a, value, it, true, false);
}

// Redirects list_ so that the items made for node, temporaries included, land inside the branch or
// loop. list_ must be put back before the return, since inner dies there.
std::vector<CTovMacroStatement> CTovMacroCompiler::TranslateSubList(stmt_node* node, bool conditions) {
  ItemList* outer = list_;
  ItemList inner;
  list_ = &inner;
  if (!conditions) {
    TranslateStatements(node);
  } else if (node && IsConditionOperator(node->kind)) {
    // A condition needs a comparison or logical operator at its top; a lone variable is reported.
    // The OP_IFQ item ends up last in its list, behind the temporaries it uses.
    ItemPos it = AppendItem();
    it->Kind = OP_IFQ;
    it->Operation.emplace();
    it->Operation->Target.Line = Line16(node->line);
    TranslateBinary(node, *it->Operation, it, true);
  } else {
    ReportError("Incorrect statement!", nullptr, node ? node->line : -1);
  }
  list_ = outer;
  return {std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end())};
}

std::vector<CTovMacroStatement> CTovMacroCompiler::TranslateConditions(stmt_node* node) {
  return TranslateSubList(node, true);
}

void CTovMacroCompiler::TranslateIf(stmt_node* node) {
  ItemPos it = AppendItem();
  it->Kind = IF;
  CTovMacroBranch branch;
  branch.Condition = TranslateConditions(node->a);
  branch.Then = TranslateSubList(node->b, false);
  if (node->c) branch.Else = TranslateSubList(node->c, false);
  it->Branch = std::move(branch);
}

// Both loop kinds keep the condition in a and the body in b. The temporaries of the condition stay
// in the loop's own condition list; in the outer list they would stand just once, ahead of the
// loop.
void CTovMacroCompiler::TranslateLoop(stmt_node* node) {
  ItemPos it = AppendItem();
  it->Kind = node->kind;
  CTovMacroLoop loop;
  loop.DoFlag = node->kind == DO ? 1 : 0;
  loop.Condition = TranslateConditions(node->a);
  loop.Body = TranslateSubList(node->b, false);
  it->Loop = std::move(loop);
}
