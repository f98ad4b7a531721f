// The shapes that the programming window puts into a flow chart: calls of
// catalogue functions, statement kinds, and the two example shapes of a new
// canvas. Calls of macro functions come from the macro manager
// (CTovMacroManager::MakeCallShape). All call shapes are 180 wide and as
// high as their longest pin column needs (CallShapeHeight).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "macro/flow_shape.h"

class CTovFuncStore;

inline constexpr double kCallShapeWidth = 180;
inline constexpr int16_t kCatalogCallKind = 2;
inline constexpr int16_t kMacroCallKind = 3;

// The statement kinds of the programming window's "Operation" folder and the
// shape kind each one gets.
struct CTovStatementKind {
  const char* Text;
  int16_t Kind;
};
inline constexpr std::array<CTovStatementKind, 8> kStatementKinds = {{{"while", 4},
                                                                     {"do", 5},
                                                                     {"if", 6},
                                                                     {"return", 7},
                                                                     {"operation", 9},
                                                                     {"bool operation", 10},
                                                                     {"define", 8},
                                                                     {"signal operation", 11}}};

// The shape of a call of catalogue function id: kind 2, the input signals
// as one entry, one pin per parameter and per value passed back, the
// results on the right; null for an unregistered ID and for the functions
// without a macro form.
std::unique_ptr<CTovShape> MakeCatalogCallShape(const CTovFuncStore& store, int32_t id);
// A 120 x 48 shape of the statement kind named exactly by text; null for any other text.
std::unique_ptr<CTovShape> MakeStatementShape(const std::string& text);
// "Test1" and "Test2", the two shapes a new flow-chart canvas starts with.
std::unique_ptr<CTovShape> MakeExampleShape(int which);
