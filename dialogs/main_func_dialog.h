// CTovMainFuncDialog: the parameter dialog of a macro function, built from
// its declaration instead of parameter records. Rows start at the first
// parameter after the leading signal parameters (those take the selected
// signals); an integer parameter with option strings is a choice of the
// strings after the first (which is its label), booleans are check boxes,
// numbers and texts text fields. Names, IDs, buttons and layout are those
// of CTovFuncDialog; k in the names and IDs counts every parameter.
#pragma once

#include <string>
#include <vector>

#include "dialogs/func_dialog.h"

struct CTovMacroFunction;

class CTovMainFuncDialog : public CTovFuncDialog {
 public:
  using CTovFuncDialog::CTovFuncDialog;

  // Rows for the parameters from first on; texts holds the remembered text
  // of each parameter by its index (an empty or missing one opens as "0").
  void CreateControls(const CTovMacroFunction& function, int first, const std::vector<std::string>& texts);
  // Writes each row's text into texts at its parameter's index (rows of
  // signal parameters are left alone); no record changes.
  void ReadValues(std::vector<std::string>* texts) const;

  int16_t ControlCount = 0;

 private:
  int first_ = 0;
};
