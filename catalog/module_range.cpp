/*
 * Reads the module's input slots into one RuleInputs record and lets the range and default rules
 * work from it. GetRange and GetDefault build that record afresh at each call, so they follow
 * whatever the slots hold at that moment. CheckParameters first fills empty parameter texts and
 * then clamps them.
 */
#include "catalog/module_range.h"

#include <algorithm>

#include "numlib/sp/wavelet_record.h"

namespace {

int16_t WaveletOctaves(long p) { return wavelet_octaves(static_cast<int>(p)); }

}  // namespace

short CTovCModulRangeDef::Execute(long) { return kRunFailed; }

RuleInputs CTovCModulRangeDef::RuleInputsOf() const {
  RuleInputs r;
  const CTovModInput& in = Inputs[0];
  // Without a signal in slot 0 the record goes back with hasInput never set here.
  if (InputCount < 1 || !in.Signal) return r;
  r.hasInput = true;
  r.size0 = in.Size;
  r.size1 = InputCount > 1 ? Inputs[1].Size : 0;
  r.scale = in.Scale;
  r.shift = in.Shift;
  r.minY = in.MinY;
  r.maxY = in.MaxY;
  r.type = static_cast<uint32_t>(in.Type);
  // Preset from the slot's range before GetYRange receives them to update.
  r.freshMinY = in.MinY;
  r.freshMaxY = in.MaxY;
  in.Signal->GetYRange(r.freshMinY, r.freshMaxY);
  r.data = in.Data;
  r.title = wxString::FromUTF8(in.Signal->Title);
  r.unitX = wxString::FromUTF8(in.Signal->UnitX.c_str());
  r.unitY = wxString::FromUTF8(in.Signal->UnitY.c_str());
  r.unitZ = wxString::FromUTF8(in.Signal->UnitZ.c_str());
  r.gridYShift = in.Signal->Grid.yshift;
  r.gridYScale = in.Signal->Grid.yscale;
  r.waveletOctaves = WaveletOctaves;
  return r;
}

void CTovCModulRangeDef::CheckParameters(CTovFuncRecord* rec) {
  if (!rec) return;
  // A number or option left empty (a batch call's empty argument) takes the
  // catalogue's default, as the parameter dialog would have shown it.
  const int32_t count = std::min<int32_t>(rec->ParamCount, kModuleParams);
  for (int32_t i = 0; i < count; ++i) {
    const CTovParamRecord& p = rec->Params[static_cast<size_t>(i)];
    wxString& text = ParamText[static_cast<size_t>(i)];
    const bool numeric = p.ParamType == TYPE_INTEGER || p.ParamType == TYPE_REAL || p.ParamType == TYPE_OPTION ||
                         p.ParamType == TYPE_BOOLEAN;
    if (!numeric || !text.Strip(wxString::both).empty()) continue;
    // A negative DefaultRule takes the recorded value, 0 to 99 the fixed default, and 100 or more
    // lets the rule overwrite that default.
    wxString preset = p.DefaultRule >= 0 ? p.Default : p.Value.value_or(wxString());
    if (p.DefaultRule >= 100) GetDefault(p.DefaultRule, &preset);
    if (!preset.Strip(wxString::both).empty()) text = preset;
  }
  // Clamping comes last so that presets filled in above are held to their ranges too.
  ClampParameterTexts(*rec, RuleInputsOf(), ParamText.data());
}

void CTovCModulRangeDef::GetRange(long rule, double* lo, double* hi) const {
  ApplyRangeRule(rule, RuleInputsOf(), lo, hi);
}

void CTovCModulRangeDef::GetDefault(long rule, wxString* text) const {
  ApplyDefaultRule(rule, RuleInputsOf(), text);
}
