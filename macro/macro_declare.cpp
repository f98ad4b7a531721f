// Declaration checks: function heads, parameters with their option strings,
// local declarations, duplicate names and value slots.
#include <algorithm>
#include <climits>

#include "catalog/func_store.h"
#include "macro/macro_compiler.h"
#include "macro/macro_tokens.h"

namespace {

bool IsValueType(int type) {
  return type == LY_INT || type == LY_FLOAT || type == LY_STRING || type == LY_BOOL || type == LY_SIGNAL;
}

// Line numbers beyond 32767 are stored as 32767, so the narrowing cast cannot wrap them to
// negative values.
int16_t Line16(int line) { return static_cast<int16_t>(std::min(line, static_cast<int>(INT16_MAX))); }

// Parameters of a head in source order (the ',' chain leans left).
std::vector<const func_node*> ParameterNodes(const func_node* list) {
  // For parameters a, b, c the outer ',' node holds c in next and the rest in child, so the walk
  // collects c, b, a and the reversal restores source order. A null list gives an empty vector.
  std::vector<const func_node*> out;
  while (list && list->kind == ',') {
    out.push_back(list->next);
    list = list->child;
  }
  if (list && list->kind == 0 && list->child) out.push_back(list->child);
  std::reverse(out.begin(), out.end());
  return out;
}

// Option strings in source order (the deepest node holds the first).
std::vector<std::string> OptionStrings(const func_node* node) {
  std::vector<std::string> out;
  for (const func_node* n = node ? node->child : nullptr; n && n->kind == DIALOG_NAME; n = n->child)
    out.push_back(n->text);
  std::reverse(out.begin(), out.end());
  return out;
}

// Both bounds are inclusive. The argument is a long, so callers must test a parsed dimension here
// before narrowing it to uint16_t.
bool InRange(long dimension) { return dimension >= 1 && dimension <= kMacroMaxDimension; }

}  // namespace

bool CTovMacroCompiler::CheckMacroName(const std::string& name) {
  if (!FindMacroFunction(name)) return true;
  ReportError("The name (%s) is already used for another function!", name);
  return false;
}

bool CTovMacroCompiler::CheckCatalogName(const std::string& name) {
  if (!Catalog()) return true;
  // The store reports its reason, "The name (%s) is already used for another
  // function!" for a catalogue name; one counted error, no second text.
  if (Catalog()->CheckName(name.c_str())) return true;
  CountError();
  return false;
}

// Each stage runs only while the error count is still zero, because it builds on the records of
// the stage before: the duplicate check needs parameters and locals, and the body needs their
// slots.
void CTovMacroCompiler::DeclareFunction(const func_def_entry& entry, CTovMacroFunction* function) {
  current_ = function;
  next_slot_ = 0;
  indent_ = 0;
  DeclareHead(entry.head, function);
  if (ErrorCount() == 0) DeclareLocals(entry.declarations, function);
  if (ErrorCount() == 0) CheckDuplicateNames(function);
  if (ErrorCount() == 0) AssignValueSlots(function);
  if (ErrorCount() == 0) TranslateBody(entry.statements, function);
  // The counter is an int, so it can pass the 16-bit limit and still be compared correctly here.
  if (next_slot_ > INT16_MAX) ReportError(kTooManyVariables, function->Head.Name);
  // Parameters and locals take the lowest numbers, and what lies above them is temporaries: with 2
  // parameters, 3 locals and a final counter of 9 there are 4. If an error skipped DeclareLocals,
  // the counter is still 0 and the difference can be negative, hence the test before assign.
  int temporaries = next_slot_ - static_cast<int>(function->Locals.size()) - function->Head.ParamCount();
  if (temporaries > 0) function->Temporaries.assign(static_cast<size_t>(temporaries), CTovMacroVar{});
  current_ = nullptr;
}

void CTovMacroCompiler::DeclareHead(const func_node* head, CTovMacroFunction* f) {
  const std::string& name = head->text;
  const bool tooLong = name.size() > static_cast<size_t>(kMacroMaxNameLength);
  if (tooLong) ReportError("The function name (%s) is too long!", name, head->line);
  CheckMacroName(name);
  // A name that is too long was reported already; the catalogue's check would
  // only repeat it.
  if (!tooLong) CheckCatalogName(name);
  // The ID is taken even when the name checks failed, so a refused function uses up a number too.
  f->ID = TakeNextMacroId();
  f->Head.Name = name;
  f->Head.Result.Type = static_cast<uint16_t>(head->type);
  f->Head.Result.Line = Line16(head->line);
  // A void result skips the range check and keeps its dimension as it was; any other result that
  // is out of range is reported and set to 1.
  if (head->type != LY_VOID) {
    if (!InRange(head->dimension)) {
      ReportError("Dimension out of range (%s)!", name, head->line);
      f->Head.Result.Dimension = 1;
    } else {
      f->Head.Result.Dimension = static_cast<uint16_t>(head->dimension);
    }
  }

  std::vector<const func_node*> nodes;
  for (const func_node* n : ParameterNodes(head->child)) {
    if (n->type == LY_VOID) {
      ReportError("Incorrect parameter TYPE (%s)!", n->text, n->line);
      continue;
    }
    // Void was reported above; any other type that is not a value type is dropped without a
    // message. Parameter indexes count only the nodes kept here.
    if (IsValueType(n->type)) nodes.push_back(n);
  }
  if (nodes.size() > static_cast<size_t>(kMacroMaxParameters)) {
    ReportError("Too many parameters for function (%s)!", name, head->line);
    // Leaving here keeps Params empty and skips the export check.
    return;
  }
  f->Head.Params.assign(nodes.size(), CTovMacroVar{});
  for (size_t i = 0; i < nodes.size(); ++i) FillParameter(static_cast<int>(i), nodes[i], f);
  // This needs its own pass after FillParameter, which creates the option entry that
  // FillOptionList dereferences.
  for (size_t i = 0; i < nodes.size(); ++i) FillOptionList(static_cast<int>(i), nodes[i], f);

  if (head->export_value != LY_EXTERN) return;
  bool ok = true;
  // An exported function may start with signals of any valid dimension; after them only non-signal
  // parameters of dimension 1 may follow. With (signal, signal, int) k stops at 2 and the int
  // passes, while (int, signal) is refused.
  size_t k = 0;
  while (k < f->Head.Params.size() && f->Head.Params[k].Type == LY_SIGNAL) ++k;
  for (; k < f->Head.Params.size(); ++k)
    if (f->Head.Params[k].Type == LY_SIGNAL || f->Head.Params[k].Dimension != 1) ok = false;
  if (ok)
    f->Export = 1;
  else
    ReportError("Function (%s) must not be declared as 'export' !", name, head->line);
}

void CTovMacroCompiler::FillParameter(int i, const func_node* node, CTovMacroFunction* f) {
  CTovMacroVar& v = f->Head.Params[static_cast<size_t>(i)];
  v.Type = static_cast<uint16_t>(node->type);
  v.Name = node->text;
  v.Line = Line16(node->line);
  v.Slot = static_cast<int16_t>(i);
  // The dimension stays 1 when the declared one is out of range, so the record holds a usable
  // value after the error.
  v.Dimension = 1;
  if (node->kind == IDENTIFIER_REF || node->kind == IDENTIFIER_DIM_REF) {
    if (node->type == LY_SIGNAL)
      ReportError("Cannot use call-by-reference with this signal type (%s)!", node->text, node->line);
    v.ByRef = 1;
  }
  if (!InRange(node->dimension))
    ReportError("Dimension out of range (%s)!", node->text, node->line);
  else
    v.Dimension = static_cast<uint16_t>(node->dimension);
  std::vector<std::string> strings = OptionStrings(node);
  if (strings.empty()) return;
  // The option table exists only if some parameter has option strings, and within it only those
  // parameters get an entry.
  if (!f->Head.Options) f->Head.Options.emplace();
  (*f->Head.Options)[static_cast<size_t>(i)].emplace();
}

void CTovMacroCompiler::FillOptionList(int i, const func_node* node, CTovMacroFunction* f) {
  std::vector<std::string> strings = OptionStrings(node);
  if (strings.empty()) return;
  CTovMacroOptionList& list = *(*f->Head.Options)[static_cast<size_t>(i)];
  list.Texts = strings;
  // An empty text closes the list, so three options are stored as four texts. The size test below
  // uses strings, which does not count it.
  list.Texts.emplace_back();
  switch (node->type) {
    case LY_INT:
      break;
    case LY_SIGNAL:
      ReportError("Signal type can't be a dialog input (%s)!", node->text, node->line);
      [[fallthrough]];
    default:
      // Up to two strings are accepted for a non-integer type; from the third on they count as a
      // choice. A signal with three strings therefore gets both messages.
      if (strings.size() >= 3)
        ReportError("A choice item must have an integer type (%s)!", node->text, node->line);
      break;
  }
}

void CTovMacroCompiler::DeclareLocals(const decl_node* tree, CTovMacroFunction* f) {
  // Declaration statements, last first (the list leans left).
  std::vector<const decl_node*> statements;
  const decl_node* n = tree;
  while (n && n->kind == 0) {
    statements.push_back(n->b);
    n = n->a;
  }
  // The innermost node has kind -1 and carries the first statement in a, not in b.
  if (n && n->kind == -1 && n->a) statements.push_back(n->a);

  for (const decl_node* st : statements) {
    if (st->kind == LY_VOID) {
      ReportError("Incorrect parameter TYPE (%s)!", std::string(), st->line);
      continue;
    }
    std::vector<const decl_node*> names;
    const decl_node* m = st->a;
    while (m && m->kind == ',') {
      names.push_back(m->b);
      m = m->a;
    }
    if (m && m->kind == -1 && m->a) names.push_back(m->a);
    // Names are put back in source order, but statements are not: "int a, b; float c;" declares c
    // first, then a and b.
    std::reverse(names.begin(), names.end());
    for (const decl_node* d : names) {
      CTovMacroVar v;
      v.Name = d->text;
      v.Type = static_cast<uint16_t>(st->kind);
      v.Line = Line16(d->line);
      v.Dimension = 1;
      if (!InRange(d->dimension))
        ReportError("Dimension out of range (%s)!", d->text, d->line);
      else
        v.Dimension = static_cast<uint16_t>(d->dimension);
      // Locals continue the numbering of the parameters: after 2 parameters the first local gets
      // slot 2.
      v.Slot = static_cast<int16_t>(f->Head.ParamCount() + static_cast<int>(f->Locals.size()));
      f->Locals.push_back(v);
    }
  }
  next_slot_ = f->Head.ParamCount() + static_cast<int>(f->Locals.size());
}

void CTovMacroCompiler::CheckDuplicateNames(CTovMacroFunction* f) {
  std::vector<const CTovMacroVar*> all;
  for (const auto& p : f->Head.Params) all.push_back(&p);
  for (const auto& l : f->Locals) all.push_back(&l);
  // Parameters and locals share one name space. Every holder of a repeated name reports it, so a
  // name used twice gives two messages, both with the line of its last entry in the list.
  for (const CTovMacroVar* v : all) {
    int count = 0;
    int lastLine = -1;
    for (const CTovMacroVar* w : all)
      if (w->Name == v->Name) {
        ++count;
        lastLine = w->Line;
      }
    if (count != 1) ReportError("Multiple use of label for declarations (%s)!", v->Name, lastLine);
  }
}

// Slot numbers the variable, while FirstSlot and LastSlot span its values, one per dimension. A
// parameter of dimension 3 gets 0 to 2, and a following scalar gets 3 to 3.
void CTovMacroCompiler::AssignValueSlots(CTovMacroFunction* f) {
  int slot = 0;
  auto assign = [&slot](CTovMacroVar& v) {
    v.FirstSlot = static_cast<int16_t>(std::min(slot, static_cast<int>(INT16_MAX)));
    slot += v.Dimension;
    v.LastSlot = static_cast<int16_t>(std::min(slot - 1, static_cast<int>(INT16_MAX)));
  };
  for (auto& p : f->Head.Params) assign(p);
  for (auto& l : f->Locals) assign(l);
  f->SlotCount = static_cast<uint16_t>(slot);
}
