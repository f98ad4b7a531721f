/*
 * Builds flow-chart shapes from catalogue records, compiled macro functions and statement names.
 * Both kinds of call take the same path: CallShape makes a shape without height, pins are added
 * for the arguments and results, and FitHeight finishes it. The caller owns the returned shape,
 * and a null result means the ID or text gave nothing to build.
 */
#include "macro/flow_call_shapes.h"

#include <algorithm>

#include "catalog/func_store.h"
#include "macro/catalog_signature.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"

namespace {

// Works from the record's parameter type, not the signature's, where an option has already become
// a string; that is how options get a pin kind of their own.
int16_t ParamPinKind(int32_t paramType) {
  switch (paramType) {
    case TYPE_INTEGER: return PinKind::Int;
    case TYPE_REAL: return PinKind::Float;
    case TYPE_BOOLEAN: return PinKind::Bool;
    case TYPE_OPTION: return PinKind::Option;
    default: return PinKind::String;
  }
}

// The pin kind of a macro type; -1 for none.
int16_t TypePinKind(uint32_t type) {
  switch (type) {
    case LY_INT: return PinKind::Int;
    case LY_FLOAT: return PinKind::Float;
    case LY_STRING: return PinKind::String;
    case LY_BOOL: return PinKind::Bool;
    case LY_SIGNAL: return PinKind::Signal;
    default: return -1;
  }
}

std::unique_ptr<CTovShape> CallShape(const std::string& name, int32_t id, int16_t kind) {
  auto shape = std::make_unique<CTovShape>(CTovShapeRect{0, 0, kCallShapeWidth, 0}, kind, id);
  shape->Text = name;
  return shape;
}

// Must run after the last pin is added. The fuller side decides: 6 inputs and 2 outputs get the
// height for 6 pins, 72.
void FitHeight(CTovShape* shape) {
  shape->Rect.height = CallShapeHeight(std::max(shape->Inputs.Pins(), shape->Outputs.Pins()));
}

}  // namespace

std::unique_ptr<CTovShape> MakeCatalogCallShape(const CTovFuncStore& store, int32_t id) {
  const CTovFuncRecord* rec = store.Find(id);
  if (!rec) return nullptr;
  int16_t count = 0;
  CTovSignature signature;
  // The signature is needed for its refusal and for the result type; the input pins are read from
  // the record.
  if (FillSignature(*rec, &count, &signature) < 0) return nullptr;
  auto shape = CallShape(rec->Name.utf8_string(), id, kCatalogCallKind);
  // A variable count is stored as a negative number and drawn as one pin.
  auto pins = [](int16_t n) { return static_cast<int16_t>(n < 0 ? 1 : n); };
  if (rec->InCount != 0) shape->Inputs.Add(PinKind::Signal, pins(rec->InCount));
  for (const CTovParamRecord& p : rec->Params) shape->Inputs.Add(ParamPinKind(p.ParamType), 1);
  // Values passed back are arguments of the macro call, so they stand on the input side, moved to
  // the by-reference kinds.
  if (rec->ValueOutputs)
    for (int m = 0; m < rec->ValueOutputs->Count; ++m)
      shape->Inputs.Add(static_cast<int16_t>(TypePinKind(rec->ValueOutputs->Types[static_cast<size_t>(m)]) +
                                             PinKind::ByRefOffset),
                        1);
  if (rec->OutCount != 0) {
    // The first result's type sets the kind of the whole output entry; a type without a pin kind
    // is drawn as a signal.
    const int16_t kind = TypePinKind(signature[0].ArgType[0]);
    shape->Outputs.Add(kind < 0 ? PinKind::Signal : kind, pins(rec->OutCount));
  }
  FitHeight(shape.get());
  return shape;
}

std::unique_ptr<CTovShape> CTovMacroManager::MakeCallShape(int32_t id) const {
  const CTovMacroFunction* f = FunctionById(id);
  if (!f) return nullptr;
  auto shape = CallShape(f->Head.Name, id, kMacroCallKind);
  for (const CTovMacroVar& p : f->Head.Params) {
    int16_t kind = TypePinKind(p.Type);
    if (kind < 0) kind = PinKind::Signal;
    if (p.ByRef == 1) kind = static_cast<int16_t>(kind + PinKind::ByRefOffset);
    shape->Inputs.Add(kind, static_cast<int16_t>(p.Dimension));
  }
  // A result type without a pin kind adds no output, whereas such a parameter above falls back to
  // a signal.
  const int16_t result = TypePinKind(f->Head.Result.Type);
  if (result >= 0) shape->Outputs.Add(result, static_cast<int16_t>(f->Head.Result.Dimension));
  FitHeight(shape.get());
  return shape;
}

std::unique_ptr<CTovShape> MakeStatementShape(const std::string& text) {
  for (const CTovStatementKind& k : kStatementKinds) {
    if (text != k.Text) continue;
    // The value is -1 because no function ID belongs to a statement.
    auto shape = std::make_unique<CTovShape>(CTovShapeRect{0, 0, 120, 48}, k.Kind, -1);
    shape->Text = text;
    return shape;
  }
  return nullptr;
}

// Any number other than 1 gives the second shape.
std::unique_ptr<CTovShape> MakeExampleShape(int which) {
  std::unique_ptr<CTovShape> s;
  if (which == 1) {
    s = std::make_unique<CTovShape>(CTovShapeRect{10, 10, 200, 80}, 1, 100);
    s->Text = "Test1";
    s->Inputs.Add(PinKind::Signal, 2);
    s->Inputs.Add(PinKind::Float, 1);
    s->Outputs.Add(PinKind::Signal, 2);
  } else {
    s = std::make_unique<CTovShape>(CTovShapeRect{300, 100, 200, 100}, 4, 100);
    s->Text = "Test2";
    s->Inputs.Add(PinKind::Int, 2);
    s->Inputs.Add(PinKind::String, 1);
    s->Outputs.Add(PinKind::Signal, 2);
    s->Outputs.Add(PinKind::Int, 2);
  }
  return s;
}
